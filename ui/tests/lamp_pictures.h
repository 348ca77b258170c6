#pragma once

// The lamp's reference pictures (lamp_pictures.txt), which the rasteriser draws and every
// backend shows: one character a pixel, as the file's head gives the legend.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit.h"

#ifndef ADC_LAMP_PICTURES
#error "ADC_LAMP_PICTURES must name lamp_pictures.txt (set in ui/CMakeLists.txt)"
#endif

namespace adc::toolkit::testing {

using Legend = std::vector<std::pair<char, Color>>;

inline const Legend kLampLegend = {
    {'.', kButtonFace},        {'G', rgb(0, 255, 0)}, {'g', rgb(0, 128, 0)},
    {'R', rgb(255, 0, 0)},     {'r', rgb(128, 0, 0)}, {'W', rgb(255, 255, 255)},
    {'s', rgb(128, 128, 128)},
};

// One character a pixel, rows top first, each ended by '\n'; '?' for a colour not in the
// legend.
inline std::string picture(const std::vector<Color>& pixels, int width, const Legend& legend) {
    std::string text;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        char symbol = '?';
        for (const auto& [c, color] : legend) {
            if (pixels[i] == color) {
                symbol = c;
            }
        }
        text += symbol;
        if ((i + 1) % static_cast<std::size_t>(width) == 0) {
            text += '\n';
        }
    }
    return text;
}

// The pictures by name: '#' lines and blank lines are skipped, "name:" starts a picture and
// every other line is one of its rows.
inline std::map<std::string, std::string> readLampPictures() {
    std::ifstream in(ADC_LAMP_PICTURES);
    std::map<std::string, std::string> pictures;
    std::string line;
    std::string* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.back() == ':') {
            current = &pictures[line.substr(0, line.size() - 1)];
        } else if (current != nullptr) {
            *current += line + '\n';
        } else {
            ADD_FAILURE() << "a row before any picture's name: " << line;
        }
    }
    return pictures;
}

}  // namespace adc::toolkit::testing
