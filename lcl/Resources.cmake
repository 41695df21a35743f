# lcl_add_resources(<target> <NAME> <file> [<NAME> <file>...])
# Links each file into <target> as a resource that lcl::FindResource finds by NAME.
function(lcl_add_resources target)
  set(sources)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name file)
    get_filename_component(file "${file}" ABSOLUTE)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resource_${name}.cpp")
    add_custom_command(OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${file} -DOUTPUT=${output}
              -P "${LCL_RESOURCE_SCRIPT}"
      DEPENDS "${file}" "${LCL_RESOURCE_SCRIPT}"
      COMMENT "Linking resource ${name}")
    list(APPEND sources "${output}")
  endwhile()
  target_sources(${target} PRIVATE ${sources})
endfunction()
