// Makes a profile folder one running game's: an advisory lock on the folder, held for the life of
// this object and released by the system when the process ends, however it ends.
#pragma once

#include <filesystem>
#include <string>

namespace sr {

class ProfileLock {
 public:
  enum class State : int {
    Held,         // this game owns the profile
    Busy,         // another running game owns it
    Unavailable,  // the folder cannot be made or locked (see reason); nothing guards it
  };

  // Makes the folder if missing and takes its lock without waiting.
  explicit ProfileLock(const std::filesystem::path& folder);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  [[nodiscard]] State state() const { return state_; }
  // Why the lock is not held; empty when it is.
  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string reason_;
};

}  // namespace sr
