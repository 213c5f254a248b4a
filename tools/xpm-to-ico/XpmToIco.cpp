// Build-time tool: turns the program's XPM icon into the .ico linked into the Windows program, with
// the program's own XPM reader, so the two images cannot differ.
#include "IcoWriter.h"
#include "forms/Icon.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(std::string("cannot read ") + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: xpm-to-ico ICON.xpm ICON.ico\n";
        return 2;
    }
    try {
        const forms::TIcon icon = forms::ReadXpmIcon(ReadWholeFile(argv[1]));
        if (icon.IsEmpty()) {
            throw std::runtime_error(std::string(argv[1]) + " is not an icon this reader accepts");
        }
        WriteWholeFile(argv[2], tools::WriteIco(icon));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "xpm-to-ico: " << error.what() << '\n';
        return 1;
    }
}
