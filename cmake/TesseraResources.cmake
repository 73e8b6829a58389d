# tessera_add_resources(target script): compiles a resource script with the
# resource compiler into a source of the target; its resources are registered
# with the target's module when the module is loaded.  The project builds its
# own scripts with it, and the installed package gives it to the programs
# built against the library.
function(tessera_add_resources target script)
  get_filename_component(input ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(stem ${script} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_rc.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND Tessera::tessera_rc -o ${output} --depfile ${output}.d ${input}
    DEPENDS Tessera::tessera_rc ${input}
    DEPFILE ${output}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  # The custom target lets the function serve targets of other directories.
  add_custom_target(${target}_${stem}_rc DEPENDS ${output})
  add_dependencies(${target} ${target}_${stem}_rc)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE Tessera::tessera_os2)
endfunction()
