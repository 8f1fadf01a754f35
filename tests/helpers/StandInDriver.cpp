// Stands in for an RCH driver program: reads the job from MF_File, then answers the way one kind
// of real driver does.
//
//   pontix_driver_standin  MF_File MF_File_Output journal hundredths [mode]
//   pontix_driver_silent   MF_File MF_File_Output journal hundredths [mode]
//
// Modes (the standin answers "rename" by default, the silent one "never"):
//   rename  after `hundredths`, writes the answer beside MF_File_Output and renames it into place;
//   plain   opens MF_File_Output at once, writes part of the answer, keeps the file open for
//           `hundredths`, writes the rest and closes it: the answer is there, and cannot be
//           deleted, while the driver still writes it;
//   late    answers (by rename) only after the program has given the job up: `hundredths` have
//           passed and MF_File is gone, which the program deletes when it drops a job;
//   never   does not answer.
//
// Started with fewer arguments it reads them from the lines of the file "<its own path>.args",
// so it can be started by a bare path, and a driver command line stays short. Every start appends
// one line to the journal: "started: " and the bytes it found in MF_File, so a test sees how often
// it ran and what it was given.
//
// Files are opened through the C runtime, as ordinary programs open them: on Windows without
// delete sharing, so an answer the driver still holds open cannot be deleted.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifndef PONTIX_DRIVER_DEFAULT_MODE
#define PONTIX_DRIVER_DEFAULT_MODE "rename"
#endif

#include "DriverAnswers.h"

namespace {

using namespace pontix::standin;

// Long enough for the program's wait steps on a busy machine; a driver still waiting then holds
// the next job back, which the test sees.
constexpr auto kLongestLateWait = std::chrono::seconds(60);

std::vector<std::string> argumentsFrom(int argc, char** argv) {
    if (argc < 1) return {};
    const std::string self = argv[0];
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 4) return args;
    args.clear();
    std::FILE* file = std::fopen((self + ".args").c_str(), "rb");
    if (file == nullptr) return args;
    std::string line;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            args.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) args.push_back(line);
    std::fclose(file);
    return args;
}

std::string contentsOf(const std::string& path) {
    CFile in(path, "rb");
    if (!in) return "<no MF_File>";
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) bytes.append(buffer, n);
    return bytes;
}

bool answerLate(const std::string& input, const std::string& output, int hundredths) {
    sleepHundredths(hundredths);
    return pontix::standin::answerLate(input, output, kLongestLateWait);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = argumentsFrom(argc, argv);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: %s MF_File MF_File_Output journal hundredths [rename|plain|late|never]\n",
                     argv[0]);
        return 2;
    }
    const std::string& input = args[0];
    const std::string& output = args[1];
    const std::string& journal = args[2];
    const int hundredths = std::stoi(args[3]);
    const std::string mode = args.size() > 4 && !args[4].empty() ? args[4] : PONTIX_DRIVER_DEFAULT_MODE;

    append(journal, "started: " + contentsOf(input) + "\n");
    bool answered = true;
    if (mode == "rename") {
        sleepHundredths(hundredths);
        answered = answerByRename(output);
    } else if (mode == "plain") {
        answered = answerPlainly(output, hundredths);
    } else if (mode == "late") {
        answered = answerLate(input, output, hundredths);
    } else if (mode != "never") {
        std::fprintf(stderr, "unknown mode: %s\n", mode.c_str());
        return 2;
    }
    return answered ? 0 : 1;
}
