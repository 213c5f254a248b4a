# veskora_add_resources(<target> <name> <file> [<name> <file> ...])
# Links each file into <target> as a resource registered under <name> (see forms/Resources.h):
# on Windows as a raw data resource of the executable, found by name through the resource
# API; elsewhere as generated code that registers the bytes while the program starts.
set(VESKORA_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake")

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
