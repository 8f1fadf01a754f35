#pragma once
// What the measuring tools (the benches' timers and floors, the soak's tool) share: a stopwatch
// on the performance counter, and the words of a tab-separated line of their input.
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace pontix::standin {

class Stopwatch {
public:
    Stopwatch() { ::QueryPerformanceCounter(&start_); }
    double milliseconds() const {
        LARGE_INTEGER now{}, frequency{};
        ::QueryPerformanceCounter(&now);
        ::QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_{};
};

inline std::vector<std::string> tabbed(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string word; std::getline(split, word, '\t');) words.push_back(word);
    return words;
}

}  // namespace pontix::standin
