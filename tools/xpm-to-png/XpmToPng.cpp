// Build-time tool: turns the program's XPM icon into the PNG installed for the desktop.
#include "IconTool.h"
#include "PngWriter.h"

int main(int argc, char** argv) {
    return tools::ConvertIcon(argc, argv, "xpm-to-png", "ICON.png", tools::WritePng);
}
