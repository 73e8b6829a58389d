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

# The warnings of every compiler we build with; errors under TESSERA_WERROR
# (the presets and CI), not in a packager's build with other flags.
function(tessera_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TESSERA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Calls between the functions of one library bind inside it, without going
# through the dynamic linker's tables.
function(tessera_library_options target)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition -fno-plt)
endfunction()
