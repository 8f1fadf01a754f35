// Stands in for the fiscal printer's driver program during a soak: the job's first line says how
// this start behaves, so one driver path serves a mix of drivers.
//
//   pontix_soak_driver   (arguments from "<its own path>.args", one a line:
//                         MF_File, MF_File_Output, journal, hundredths)
//
// The first line of MF_File is "SOAK <id> <mode> [hundredths]" (hundredths replaces the one of the
// arguments for this job); the modes are
//   rename  waits `hundredths`, writes the answer aside and renames it into place;
//   plain   writes the answer where it belongs, slowly, holding the file meanwhile;
//   late    answers only once the program has given the job up (MF_File gone);
//   never   does not answer;
//   crash   dies without answering, as a driver that fails inside a job.
// Every start appends "started <id> <mode> <unix ms> lines <n>" to the journal first (n: the
// lines of MF_File it was given), so the soak's ledger sees each hand-over, when it happened,
// and whether the job came whole.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../helpers/DriverAnswers.h"

namespace {

using namespace pontix::standin;


std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> lines;
    CFile file(path, "rb");
    if (!file) return lines;
    std::string line;
    for (int c; (c = std::fgetc(file.get())) != EOF;) {
        if (c == '\n' || c == '\r') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

long long unixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}







struct Mark {
    std::string id = "?";
    std::string mode = "rename";
    int hundredths = -1;
};

// "SOAK F000123 plain 300"; anything else is an unmarked job, answered at once.
Mark markOf(const std::vector<std::string>& job) {
    Mark mark;
    if (job.empty() || job[0].rfind("SOAK ", 0) != 0) return mark;
    std::vector<std::string> words;
    std::string word;
    for (char c : job[0].substr(5) + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (words.size() > 0) mark.id = words[0];
    if (words.size() > 1) mark.mode = words[1];
    if (words.size() > 2) mark.hundredths = std::atoi(words[2].c_str());
    return mark;
}

}  // namespace

int main(int, char** argv) {
    const std::vector<std::string> args = linesOf(std::string(argv[0]) + ".args");
    if (args.size() < 4) {
        std::fprintf(stderr, "%s.args: MF_File, MF_File_Output, journal, hundredths\n", argv[0]);
        return 2;
    }
    const std::string& input = args[0];
    const std::string& output = args[1];
    const std::vector<std::string> job = linesOf(input);
    const Mark mark = markOf(job);
    const int hundredths = mark.hundredths >= 0 ? mark.hundredths : std::atoi(args[3].c_str());
    const std::string& mode = mark.mode;
    append(args[2], "started " + mark.id + " " + mode + " " + std::to_string(unixMilliseconds()) + " lines " +
                        std::to_string(job.size()) + "\n");

    if (mode == "rename") {
        sleepHundredths(hundredths);
        return answerByRename(output) ? 0 : 1;
    }
    if (mode == "plain") return answerPlainly(output, hundredths) ? 0 : 1;
    if (mode == "late") return answerLate(input, output, std::chrono::seconds(120)) ? 0 : 1;
    if (mode == "crash") std::abort();
    return 0;  // never
}
