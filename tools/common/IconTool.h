#pragma once

// The one main of the build-time icon tools: read the program's XPM icon with the program's
// own reader, so that every image made from it shows the same pixels, and write it through
// write. Header-only, as each tool is also built alone for the build machine.
#include "forms/Icon.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tools {

inline std::string ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(std::string("cannot read ") + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteWholeFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
}

// name ICON.xpm OUTPUT: 0 when written, 1 on failure, 2 on wrong arguments.
template <class Write>
int ConvertIcon(int argc, char** argv, const char* name, const char* output, Write write) {
    if (argc != 3) {
        std::cerr << "usage: " << name << " ICON.xpm " << output << '\n';
        return 2;
    }
    try {
        const forms::TIcon icon = forms::ReadXpmIcon(ReadWholeFile(argv[1]));
        if (icon.IsEmpty()) {
            throw std::runtime_error(std::string(argv[1]) + " is not an icon this reader accepts");
        }
        WriteWholeFile(argv[2], write(icon));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << name << ": " << error.what() << '\n';
        return 1;
    }
}

} // namespace tools
