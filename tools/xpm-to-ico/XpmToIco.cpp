// Build-time tool: turns the program's XPM icon into the .ico linked into the Windows program.
#include "IconTool.h"
#include "WindowsIcon.h"

int main(int argc, char** argv) {
    return tools::ConvertIcon(argc, argv, "xpm-to-ico", "ICON.ico", tools::WriteWindowsIcon);
}
