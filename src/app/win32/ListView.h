#pragma once
// What the tool windows' report-view lists share: texts handed to the list on its asking, and
// columns as wide as their widest text.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace pontix::app {

// The report-view list's columns, with their headings, and its way of showing: whole rows
// selected, a tooltip for a row, no flicker.
void addColumns(HWND list, std::span<const char* const> headings);

// Copies a text into a buffer the list gave, cut to its room.
void copyIntoBuffer(char* buffer, int size, const std::string& text);

// Each column as wide as its heading or its widest text (`text(row, column)`), with `margin`
// (at 100 % scaling) beside it: the list scrolls sideways rather than cut a text short.
void sizeColumnsToText(HWND list, std::span<const char* const> headings, std::size_t rows,
                       const std::function<const std::string&(std::size_t row, int column)>& text, int margin,
                       int dpi);

}  // namespace pontix::app
