// The spoolrun program itself, run as a player or a script would: exit statuses and messages.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/profile_lock.h"

// Starts the built program as a child process, once or more per test, and compares its exit status
// and printed text with what a user should see. Spoolrun does the spawning and hands back an
// Outcome, while the Program fixture supplies a profile path that is absent when a test begins and
// deleted when it ends. Temporary paths carry this process's id, so test processes running side by
// side keep apart. Within one process the calls must follow one another, because each reuses and
// then deletes the same output folder.
extern char** environ;

namespace sr {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // Stays -1 when the program could not be started, a value no exit status or signal gives.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with `args` (as the unprivileged user "nobody" with `asNobody`, when this runs
// as root); its standard output and error go to files that are read back.
Outcome Spoolrun(const std::vector<std::string>& args, bool asNobody = false) {
  const fs::path dir = fs::temp_directory_path() / ("spoolrun-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string outFile = (dir / "out").string(), errFile = (dir / "err").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Files rather than pipes take the output, so the child can't block on a full pipe while the
  // parent sits in waitpid.
  posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> all{SPOOLRUN_COMMAND};
  // The setpriv words go in front, so all[0] becomes setpriv and the program its argument. Without
  // root the user can't be switched, and the command runs as the current user.
  if (asNobody && ::geteuid() == 0)
    all.insert(all.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  all.insert(all.end(), args.begin(), args.end());
  // These pointers reach into the strings of `all`, so `all` must be complete by now: a later
  // insert could move the strings and leave argv dangling. posix_spawn finds the end of the list
  // by the closing null.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  Outcome r;
  pid_t pid = 0;
  if (posix_spawn(&pid, all[0].c_str(), &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal is reported as a shell would: signal 11 gives 139, so a crash
    // can't pass for the statuses 1 and 2 that the tests expect.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&files);
  // A file that can't be opened reads as empty text, so a failed start yields empty strings and
  // status -1.
  auto read = [](const std::string& file) {
    std::string text;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  };
  r.out = read(outFile);
  r.err = read(errFile);
  fs::remove_all(dir);
  return r;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    profile = fs::temp_directory_path() / ("spoolrun-cli-profile-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left. The folder isn't made
    // again here, so tests that put files in it create it first.
    fs::remove_all(profile);
  }
  void TearDown() override { fs::remove_all(profile); }
  fs::path profile;
};

// Every usage error prints the usage on standard error and exits with 2, running nothing.
TEST_F(Program, UsageErrorsPrintTheUsageAndExitWith2) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"sim", "extra"}, "sim takes no argument \"extra\""},
      {{"play", "a", "b"}, "play takes no argument \"a\""},
      {{"sim", "sim"}, "sim takes no argument \"sim\""},
      {{"--frames", "10", "sim"}, "the command comes first: spoolrun sim"},
      {{"sim", "--screenshot", "x.png"}, "--screenshot is not an option of sim"},
      {{"sim", "--profile", ""}, "--profile needs a folder"},
      {{"sim", "--profile="}, "--profile needs a folder"},
      {{"sim", "--frames", "many"}, "--frames takes a whole number"},
      {{"sim", "--seed"}, "--seed needs a value"},
      {{"check", "--frames", "5"}, "--frames is not an option of check"},
      {{"reference", "x"}, "reference takes no argument \"x\""},
      {{"fly"}, "unknown command fly"},
      {{"sim", "--fast"}, "unknown option --fast"},
      {{"play", "--edit", "5"}, "--edit takes a level file's name, such as Level_5"},
      {{"play", "--edit", "Level_../x"}, "--edit takes a level file's name, such as Level_5"},
      {{"play", "--edit", "Level_"}, "--edit takes a level file's name, such as Level_5"},
      {{"sim", "--edit", "Level_5"}, "--edit is not an option of sim"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += " [" + a + "]";
    SCOPED_TRACE(shown);
    const Outcome r = Spoolrun(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test. The usage text follows the message, which rules out comparing the whole output.
    EXPECT_EQ(r.err.rfind("spoolrun: " + std::string(c.error), 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: spoolrun"), std::string::npos);
    EXPECT_FALSE(fs::exists(profile));
  }
}

TEST_F(Program, HelpGoesToStandardOutputAndOptionsTakeEitherForm) {
  const Outcome help = Spoolrun({"sim", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: spoolrun", 0), 0u);
  // Thirty frames win no level (status 1), but the options were taken.
  const Outcome sim =
      Spoolrun({"sim", "--frames=30", "--seed", "7", "--profile=" + profile.string()});
  EXPECT_EQ(sim.status, 1) << sim.err;
  EXPECT_NE(sim.out.find("spoolrun sim: 1 level(s), not all won"), std::string::npos) << sim.out;
  EXPECT_TRUE(fs::exists(profile / "settings.db"));
}

// A second game on a profile says so and stops, leaving the first one's progress alone.
TEST_F(Program, ASecondGameOnTheSameProfileSaysSoAndExits) {
  // The lock is held by this process until the test returns, so the child meets it as a second
  // game would.
  const ProfileLock first(profile);
  ASSERT_EQ(first.state(), ProfileLock::State::Held);
  const Outcome second = Spoolrun({"sim", "--frames", "10", "--profile", profile.string()});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(
      second.err.find("the profile " + profile.string() + " is in use by another running game"),
      std::string::npos)
      << second.err;
  EXPECT_FALSE(fs::exists(profile / "settings.db"));
}

TEST_F(Program, CheckNamesAPipeForWhatItIs) {
  fs::create_directories(profile);
  const fs::path pipe = profile / "content.json";
  // Opening a pipe for reading normally waits for a writer, and none ever comes here. A check that
  // opened it before looking at its type would hang, and this test with it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const Outcome r = Spoolrun({"check", pipe.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(pipe.string() + ": a named pipe, not a file or folder"), std::string::npos)
      << r.out;
}

// A recording is a file from outside: numbers that are not numbers, or a repeat count that would
// take gigabytes, are refused with a message instead of ending the program.
TEST_F(Program, ABrokenRecordingIsRefusedWithAMessage) {
  fs::create_directories(profile);
  struct Case {
    const char* text;
    const char* error;
  };
  // Two of these are made of digits alone and fail on size: 99999999999 is above 2147483647, the
  // largest 32-bit value, and the level count is larger still. The repeat count is small as text
  // but asks for 2000000000 frames against a limit of 2160000.
  const Case cases[] = {
      {"spoolrun-input 1\nmeta run.seed many\nF\n", "the recording's seed is not a whole number"},
      {"spoolrun-input 1\nmeta run.levels 99999999999999\nF\n",
       "the recording's level count is not a whole number"},
      {"spoolrun-input 1\nF\nR 2000000000\n", "the recording is longer than 2160000 frames"},
      {"spoolrun-input 1\nmeta store.i.level 99999999999\nF\n",
       "stored value of \"level\" is not a 32-bit whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::path file = profile / "broken.rec";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program starts.
    std::ofstream(file) << c.text;
    const Outcome r = Spoolrun({"sim", "--replay", file.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

// Every output is checked before the run: one that lands on a file of the profile (however the
// path reaches it) or cannot be written stops the command at once, the profile untouched.
TEST_F(Program, AnOutputOnAFileOfTheProfileOrThatCannotBeWrittenIsRefusedBeforeTheRun) {
  // A short run creates settings.db for the cases to aim at. It ends with 1 because five frames
  // win no level.
  ASSERT_EQ(Spoolrun({"sim", "--frames", "5", "--profile", profile.string()}).status, 1);
  const fs::path store = profile / "settings.db";
  const std::string before = [&] {
    std::ifstream in(store, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // A sibling of the profile, outside what TearDown deletes, so the test removes it itself at the
  // end.
  const fs::path aside = profile.string() + "-aside";
  fs::create_directories(aside / "folder");
  // A hard link shares the file but not its path, so comparing resolved paths would miss it. The
  // symbolic link below is the opposite case: its own path lies outside the profile, and only
  // following it leads inside.
  fs::create_hard_link(store, aside / "hard.db");
  fs::create_symlink(profile / "analytics.jsonl", aside / "soft.jsonl");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The second path goes up and back down: profile/../<its name>/settings.db-wal is
  // profile/settings.db-wal once resolved. The last two lie outside the profile and fail only
  // because they can't be written.
  const Case cases[] = {
      {{"--record", store.string()}, "--record " + store.string() + " is a file of the profile"},
      {{"--report", (profile / ".." / profile.filename() / "settings.db-wal").string()},
       "is a file of the profile"},
      {{"--plot", (aside / "hard.db").string()}, "is a file of the profile"},
      {{"--report", (aside / "soft.jsonl").string()}, "is a file of the profile"},
      {{"--report", (aside / "missing" / "r.json").string()},
       "cannot be written (No such file or directory)"},
      {{"--record", (aside / "folder").string()}, "cannot be written (it is a folder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    std::vector<std::string> args{"sim", "--profile", profile.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = Spoolrun(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was played"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "it played";
  }
  std::ifstream in(store, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
  // Testing whether an output can be written must not create its parent folders.
  EXPECT_FALSE(fs::exists(aside / "missing"));
  fs::remove_all(aside);
}

// A profile folder that cannot be locked (one that cannot be listed) keeps nothing from a second
// game, so no game plays on it.
TEST_F(Program, AProfileThatCannotBeLockedIsNotPlayedOn) {
  fs::create_directories(profile);
  // Root passes over permission bits, so under root the child runs as user 65534. It must own the
  // folder for the owner bits set next to apply to it.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(profile.c_str(), 65534, 65534), 0);
  }
  // Write and execute without read lets files be created and opened by name, but the folder can't
  // be listed.
  fs::permissions(profile, fs::perms::owner_write | fs::perms::owner_exec);
  const Outcome r = Spoolrun({"sim", "--frames", "5", "--profile", profile.string()}, true);
  // Put back before any check can leave the test, since TearDown has to list the folder to delete
  // it.
  fs::permissions(profile, fs::perms::owner_all);
  // Skips only on a permission error in the program's own words that isn't about the lock; a
  // "cannot be locked" message goes on to the checks even if it mentions denied permission.
  if (r.err.find("Permission denied") != std::string::npos && r.err.find("spoolrun:") == 0 &&
      r.err.find("cannot be locked") == std::string::npos)
    GTEST_SKIP() << "the program cannot run as an unprivileged user here: " << r.err;
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("the profile " + profile.string() + " cannot be locked"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(profile / "settings.db"));
}

// `--data` names what is wrong with the folder it gives.
TEST_F(Program, ADataFolderWhoseGameJsonIsAFolderSaysSo) {
  fs::create_directories(profile / "game.json");
  for (const char* command : {"check", "sim"}) {
    const Outcome r = Spoolrun({command, "--data", profile.string()});
    EXPECT_EQ(r.status, 2) << command;
    // Compares the whole of standard error, so unlike the usage errors, which also exit with 2, no
    // usage text may follow.
    EXPECT_EQ(r.err, "spoolrun: --data " + (profile / "game.json").string() +
                         " is a folder, not a file\n");
  }
}

// A level that did not load ends the sim with one message and status 1, and the report says why.
TEST_F(Program, ASimWhoseLevelDidNotLoadSaysSoAndExitsWith1) {
  const fs::path data = profile / "data";
  // The recursive copy creates `data` itself but not its parent, so the profile folder has to
  // exist first.
  fs::create_directories(profile);
  fs::copy(fs::path(SPOOLRUN_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
  fs::remove(data / "Levels" / "Level_1.json");
  const fs::path report = profile / "report.json";
  const Outcome r = Spoolrun({"sim", "--data", data.string(), "--report", report.string()});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("spoolrun: level 1 did not load, so the sim stopped: Level asset "
                       "'Levels/Level_1' is missing (Levels/Level_1.json)"),
            std::string::npos)
      << r.err;
  std::ifstream in(report);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("\"end\": \"error\""), std::string::npos) << text;
}

}  // namespace
}  // namespace sr
