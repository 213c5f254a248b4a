# veskora_add_resources(<target> <name> <file> [<name> <file> ...])
# Links each file into <target> as a resource registered under <name> (see forms/Resources.h).
set(VESKORA_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake")

function(veskora_add_resources target)
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name file)
    get_filename_component(file "${file}" ABSOLUTE)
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
