# veskora_add_resources(<target> <name> <file> [<name> <file> ...])
# Links each file into <target> as a resource registered under <name> (see forms/Resources.h):
# on Windows as a raw data resource of the executable, found by name through the resource
# API (the program's platform part, src/app/ExecutableResources, handed to the form library
# as its resource store); elsewhere as generated code that registers the bytes while the
# program starts.
set(VESKORA_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake")

# The executable's resources become the form library's store once per target.
function(veskora_use_executable_resources target)
  get_target_property(done ${target} VESKORA_USES_EXECUTABLE_RESOURCES)
  if(done)
    return()
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/resources/${target}-store.cpp")
  file(CONFIGURE OUTPUT "${out}" CONTENT [=[
#include "ExecutableResources.h"
#include "forms/Resources.h"

namespace {
const forms::TResourceStoreUse store(FindExecutableResource);
} // namespace
]=])
  target_sources(${target} PRIVATE "${out}")
  target_link_libraries(${target} PUBLIC veskora_executable_resources)
  set_target_properties(${target} PROPERTIES VESKORA_USES_EXECUTABLE_RESOURCES ON)
endfunction()

function(veskora_add_resources target)
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name file)
    get_filename_component(file "${file}" ABSOLUTE)
    if(WIN32)
      set(out "${CMAKE_CURRENT_BINARY_DIR}/resources/${name}.rc")
      file(CONFIGURE OUTPUT "${out}" CONTENT "${name} RCDATA \"${file}\"\n")
      set_source_files_properties("${out}" PROPERTIES OBJECT_DEPENDS "${file}")
      target_sources(${target} PRIVATE "${out}")
      veskora_use_executable_resources(${target})
      continue()
    endif()
    set(out "${CMAKE_CURRENT_BINARY_DIR}/resources/${name}.cpp")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND "${CMAKE_COMMAND}" -DNAME=${name} -DINPUT=${file} -DOUTPUT=${out}
              -P "${VESKORA_EMBED_SCRIPT}"
      DEPENDS "${file}" "${VESKORA_EMBED_SCRIPT}"
      COMMENT "Embedding resource ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE "${out}")
  endwhile()
endfunction()
