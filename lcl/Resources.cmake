# lcl_add_resources(<target> <NAME> <file> [<NAME> <file>...])
# Links each file into <target> as a resource that lcl::FindResource finds by NAME.
function(lcl_add_resources target)
  # The converter lies beside this file, wherever the function is called from.
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ResourceToCpp.cmake")
  set(sources)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name file)
    get_filename_component(file "${file}" ABSOLUTE)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resource_${name}.cpp")
    add_custom_command(OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${file} -DOUTPUT=${output}
              -P "${script}"
      DEPENDS "${file}" "${script}"
      COMMENT "Linking resource ${name}")
    list(APPEND sources "${output}")
  endwhile()
  target_sources(${target} PRIVATE ${sources})
endfunction()
