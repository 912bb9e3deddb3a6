# cmake -DPROJECT=<the project's folder> -DWORK=<folder> -DFILE=<file of the
#       project> -DINCLUDE=<header> -DGENERATOR=<generator> -DCXX=<compiler>
#       -P ProjectWithInclude.cmake
# Configures a copy of the project whose FILE also includes INCLUDE; the
# configure's output (the layer check's message) becomes this one's.
file(REMOVE_RECURSE ${WORK})
foreach(part CMakeLists.txt cmake src tests fuzz)
  file(COPY ${PROJECT}/${part} DESTINATION ${WORK}/source)
endforeach()
file(APPEND ${WORK}/source/${FILE} "#include ${INCLUDE}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} -DVERDANO_TOOLS_AND_BENCH=OFF)
file(REMOVE_RECURSE ${WORK})
