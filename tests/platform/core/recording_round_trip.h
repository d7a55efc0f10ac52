// A recording saved to a temporary file and loaded back, as a replay reads it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/input_recording.h"

namespace sr::test {

// Saves `recording` and loads it into `back`; a failure of either fails the test (call it within
// ASSERT_NO_FATAL_FAILURE). `name` keeps the temporary files of different tests apart.
inline void SaveAndLoad(const InputRecording& recording, InputRecording& back,
                        std::string_view name) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("spoolrun_" + std::string(name) + "_" + std::to_string(::getpid()) + ".rec");
  std::string error;
  const bool saved = recording.Save(file, error);
  const bool loaded = saved && back.Load(file, error);
  std::filesystem::remove(file);
  ASSERT_TRUE(saved && loaded) << error;
}

}  // namespace sr::test
