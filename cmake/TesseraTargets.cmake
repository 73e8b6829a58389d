# Helpers shared by every target of the project.

# Collects the .cpp files of the given folders (relative to the project root).
function(tessera_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Warnings are errors on every compiler we build with.
function(tessera_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Calls between the functions of one library bind inside it, without going
# through the dynamic linker's tables.
function(tessera_library_options target)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition -fno-plt)
endfunction()

# Compiles a resource script with tessera_rc into a source of the target: its
# resources are registered with the target's module when the module is loaded.
function(tessera_add_resources target script)
  get_filename_component(input ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(stem ${script} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_rc.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND tessera_rc -o ${output} --depfile ${output}.d ${input}
    DEPENDS tessera_rc ${input}
    DEPFILE ${output}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  # The custom target lets the function serve targets of other directories.
  add_custom_target(${target}_${stem}_rc DEPENDS ${output})
  add_dependencies(${target} ${target}_${stem}_rc)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE tessera_os2)
endfunction()
