// Running kavrel-cli as a script runs it: through bash, in a folder of its own.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kavrel::clitest {

namespace fs = std::filesystem;

struct TRun {
    int Code = -1;    // the exit status of the command line
    std::string Out;  // its standard output
    std::string Err;  // its standard error
};

inline std::string ReadFile(const fs::path& File) {
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const fs::path& File, const std::string& Bytes) {
    std::ofstream(File, std::ios::binary) << Bytes;
}

// A fresh folder per test, removed afterwards; commands run inside it with
// $K naming the program under test.
class TCliFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const char* Shm = "/dev/shm";
        const fs::path Base =
            fs::is_directory(Shm) && ::access(Shm, W_OK) == 0 ? fs::path(Shm) : fs::temp_directory_path();
        FFolder = Base / ("kavrel-cli-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(FFolder);
        fs::create_directories(FFolder);
    }
    void TearDown() override { fs::remove_all(FFolder); }

    // Runs Command with bash in the folder, standard input from /dev/null unless it says otherwise.
    TRun Shell(const std::string& Command) const {
        const fs::path Out = FFolder / ".stdout", Err = FFolder / ".stderr";
        const std::string Line = "cd '" + FFolder.string() + "' && K='" + KAVREL_CLI_PROGRAM + "' && { " + Command +
                                 "\n} <" + "/dev/null >'" + Out.string() + "' 2>'" + Err.string() + "'";
        const int Status = std::system(("bash -c " + Quote(Line)).c_str());
        TRun Run;
        Run.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        Run.Out = ReadFile(Out);
        Run.Err = ReadFile(Err);
        fs::remove(Out);
        fs::remove(Err);
        return Run;
    }

    // Runs the program under test with Arguments and no shell, in the folder.
    TRun Cli(const std::vector<std::string>& Arguments) const {
        const fs::path Out = FFolder / ".stdout", Err = FFolder / ".stderr";
        const pid_t Child = ::fork();
        if (Child == 0) {
            if (::chdir(FFolder.c_str()) != 0) ::_exit(126);
            ::freopen("/dev/null", "r", stdin);
            ::freopen(Out.c_str(), "w", stdout);
            ::freopen(Err.c_str(), "w", stderr);
            std::vector<char*> Argv{const_cast<char*>(KAVREL_CLI_PROGRAM)};
            for (const auto& Argument : Arguments) Argv.push_back(const_cast<char*>(Argument.c_str()));
            Argv.push_back(nullptr);
            ::execv(KAVREL_CLI_PROGRAM, Argv.data());
            ::_exit(127);
        }
        int Status = 0;
        ::waitpid(Child, &Status, 0);
        TRun Run;
        Run.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        Run.Out = ReadFile(Out);
        Run.Err = ReadFile(Err);
        return Run;
    }

    static std::string Quote(const std::string& Text) {
        std::string Quoted = "'";
        for (const char C : Text) Quoted += C == '\'' ? std::string("'\\''") : std::string(1, C);
        return Quoted + "'";
    }

    size_t FilesIn(const fs::path& Folder) const {
        size_t Count = 0;
        for (const auto& Entry : fs::directory_iterator(Folder))
            if (Entry.path().filename().string()[0] != '.' ||
                Entry.path().filename().string().rfind(".kavrel-", 0) == 0)
                ++Count;
        return Count;
    }

    fs::path FFolder;
};

}  // namespace kavrel::clitest
