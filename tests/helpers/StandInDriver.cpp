// Stands in for an RCH driver program: reads the job from MF_File, takes the time it is told,
// then writes its answer file. The silent variant is started the same way and never answers.
//
//   pontix_driver_standin  MF_File MF_File_Output journal hundredths
//   pontix_driver_silent   MF_File MF_File_Output journal hundredths
//
// Started with fewer arguments it reads the four from the lines of the file "<its own path>.args",
// so it can be started by a bare path, and a driver command line stays short. Every start appends one line to the journal: "started: "
// and the bytes it found in MF_File, so a test sees how often it ran and what it was given.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef PONTIX_DRIVER_ANSWERS
#define PONTIX_DRIVER_ANSWERS 1
#endif

namespace {

std::vector<std::string> argumentsFrom(int argc, char** argv) {
    if (argc < 1) return {};
    const std::string self = argv[0];
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 4) return args;
    args.clear();
    std::ifstream file(self + ".args", std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        args.push_back(line);
    }
    return args;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<no MF_File>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = argumentsFrom(argc, argv);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: %s MF_File MF_File_Output journal hundredths\n", argv[0]);
        return 2;
    }
    const std::string& input = args[0];
    const std::string& output = args[1];
    const std::string& journal = args[2];
    const int hundredths = std::stoi(args[3]);

    const std::string job = contentsOf(input);
    {
        std::ofstream log(journal, std::ios::binary | std::ios::app);
        log << "started: " << job << "\n";
    }
    if (!PONTIX_DRIVER_ANSWERS) return 0;

    std::this_thread::sleep_for(std::chrono::milliseconds(10 * hundredths));
    // Written beside the answer and renamed into place: the answer appears whole.
    const std::string partial = output + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << "OK\r\n";
    }
    return std::rename(partial.c_str(), output.c_str()) == 0 ? 0 : 1;
}
