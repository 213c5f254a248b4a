# Makes the .msi from the staged files: cmake -DWIXL=... -DMSIBUILD=... -DOUTPUT=... -P MakeMsi.cmake,
# run in the stage (wixl takes files by paths relative to where it runs). The build runs it,
# and so does the installer test, to rebuild the same version as a user's rebuild would.
foreach(var WIXL MSIBUILD OUTPUT FILE_VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeMsi.cmake needs -D${var}=")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${result}")
  endif()
endfunction()

run("${WIXL}" --arch x64 -o "${OUTPUT}" veskora.wxs)
# wixl (0.101, Debian 12) reads no version from an exe and takes no DefaultVersion: without
# one, Windows Installer treats veskora.exe as an unversioned file.
run("${MSIBUILD}" "${OUTPUT}" -q
  "UPDATE `File` SET `Version` = '${FILE_VERSION}' WHERE `File` = 'VeskoraExe'")
# Nor does it take AllowSameVersionUpgrades, so its upgrade stops short of the same version:
# the table it wrote is replaced by ours (Upgrade.idt), whose first row also takes the same
# version away before installing.
run("${MSIBUILD}" "${OUTPUT}" -i Upgrade.idt)
