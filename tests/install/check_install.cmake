# Does what a user of the package does: installs it into a fresh prefix,
# builds programs against it with the compilers' defaults, linking with
# --as-needed (the default of many distributions), through find_package and
# through pkg-config, and starts them without a library search path.
#
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DWORK_DIR=... -DCXX=... -DCC=... -DGENERATOR=...
#         -DLIBDIR=... -P check_install.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(PREFIX ${WORK_DIR}/prefix)
set(CONSUMER ${SOURCE_DIR}/tests/install/consumer)
set(AS_NEEDED -Wl,--as-needed)

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

# Starts a program as a user would: the loader finds the libraries through
# the run paths alone.
function(start program)
  run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${program})
endfunction()

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${PREFIX})

# Through find_package: the class library alone, and a program whose resource
# script the installed resource compiler compiles.
run(${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK_DIR}/consumer -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_EXE_LINKER_FLAGS=${AS_NEEDED})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
start(${WORK_DIR}/consumer/consumer)
start(${WORK_DIR}/consumer/resources)

# Through pkg-config, which sees the package alone: it must need no other
# package's development files.
find_program(PKG_CONFIG pkg-config REQUIRED)
function(pkg_config out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_PATH
                          PKG_CONFIG_LIBDIR=${PREFIX}/${LIBDIR}/pkgconfig ${PKG_CONFIG} ${ARGN} tessera
                  OUTPUT_VARIABLE value ERROR_VARIABLE err RESULT_VARIABLE rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    string(JOIN " " arguments ${ARGN})
    message(FATAL_ERROR "pkg-config ${arguments} tessera failed:\n${err}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
pkg_config(flags --cflags --libs)
if(flags MATCHES "-std=")
  message(FATAL_ERROR "the pkg-config flags choose a language standard: ${flags}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
# A prefix outside the loader's search path needs the program's own run path.
pkg_config(libdir --variable=libdir)
set(link ${AS_NEEDED} ${flags} -Wl,-rpath,${libdir})

# C++ asks for C++20 itself; C takes the compiler's defaults.
run(${CXX} -std=c++20 ${CONSUMER}/consumer.cpp ${link} -o ${WORK_DIR}/consumer_pc)
start(${WORK_DIR}/consumer_pc)
run(${CC} ${CONSUMER}/consumer.c ${link} -o ${WORK_DIR}/consumer_c)
start(${WORK_DIR}/consumer_c)
