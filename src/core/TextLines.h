#pragma once
// The lines of a text file's bytes, as the system reads them: a line ends at CR LF or at a lone
// CR; a lone LF, NUL and every other byte belong to the line. A last line without a line end
// still counts; a final line end does not start another line.
#include <cstddef>
#include <optional>
#include <string_view>

namespace pontix::core {

class TextLines {
public:
    explicit TextLines(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::string_view> next() {
        if (position_ >= bytes_.size()) return std::nullopt;
        const std::size_t end = bytes_.find('\r', position_);
        if (end == std::string_view::npos) {
            const std::string_view line = bytes_.substr(position_);
            position_ = bytes_.size();
            return line;
        }
        const std::string_view line = bytes_.substr(position_, end - position_);
        position_ = end + 1;
        if (position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
        return line;
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

}  // namespace pontix::core
