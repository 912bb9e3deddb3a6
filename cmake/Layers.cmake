# Layers of the libraries: the ones below the windows link no Qt Widgets;
# the ones that draw from plain values reach no database.

# Marks a library as below the windows.
function(verdano_no_widgets target)
  set_property(GLOBAL APPEND PROPERTY VERDANO_NO_WIDGETS ${target})
endfunction()

# Marks a library as part of the database layer (the Firebird access and the
# records over it).
function(verdano_database_layer target)
  set_property(GLOBAL APPEND PROPERTY VERDANO_DATABASE ${target})
endfunction()

# Marks a library that draws from plain values: it links no library of the
# database layer and includes none of their headers.
function(verdano_no_database target)
  set_property(GLOBAL APPEND PROPERTY VERDANO_NO_DATABASE ${target})
endfunction()

# The libraries a target links, directly and through the ones it links (a
# library that is no target by its name or path).
function(verdano_linked_closure target out)
  set(seen)
  set(todo ${target})
  list(LENGTH todo left)
  while(left GREATER 0)
    list(POP_FRONT todo t)
    list(LENGTH todo left)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
    endif()
    get_target_property(type ${t} TYPE)
    set(props INTERFACE_LINK_LIBRARIES)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND props LINK_LIBRARIES)
    endif()
    foreach(prop ${props})
      get_target_property(deps ${t} ${prop})
      if(NOT deps)
        continue()
      endif()
      foreach(d ${deps})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
        if(NOT d MATCHES "^\\$<")
          list(APPEND todo ${d})
          list(LENGTH todo left)
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The names of the headers of Qt Widgets and Qt PrintSupport that Qt Core
# and Qt Gui do not also have (QApplication, qwidget.h, …): a file may
# include them without the module's folder.
function(verdano_widgets_headers out)
  set(names)
  set(others)
  foreach(module Widgets PrintSupport Gui Core)
    if(NOT TARGET Qt6::${module})
      continue()
    endif()
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir ${dirs})
      if(dir MATCHES "/Qt${module}$" AND IS_DIRECTORY ${dir})
        file(GLOB headers LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
        if(module MATCHES "Widgets|PrintSupport")
          list(APPEND names ${headers})
        else()
          list(APPEND others ${headers})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_ITEM names ${others})
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The names of the headers of the database layer's libraries, and the
# libraries themselves.
function(verdano_database_headers out)
  get_property(dbs GLOBAL PROPERTY VERDANO_DATABASE)
  set(names)
  foreach(db ${dbs})
    get_target_property(srcs ${db} SOURCES)
    foreach(src ${srcs})
      if(src MATCHES "\\.h$")
        cmake_path(GET src FILENAME name)
        list(APPEND names ${name})
      endif()
    endforeach()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Fails the configure when a file of lib includes a header named in the list
# variable headers_var or matching pattern; why says what lib is.
function(verdano_check_includes lib headers_var pattern why)
  get_target_property(dir ${lib} SOURCE_DIR)
  get_target_property(srcs ${lib} SOURCES)
  foreach(src ${srcs})
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir})
    if(NOT EXISTS ${src})
      continue()
    endif()
    file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
      cmake_path(GET header FILENAME name)
      if(header MATCHES "${pattern}" OR header IN_LIST ${headers_var} OR name IN_LIST ${headers_var})
        string(STRIP "${line}" hit)
        message(FATAL_ERROR " ${lib} ${why} but ${src} has ${hit}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Fails the configure when a target marked by verdano_no_widgets (a logic
# library or a logic test) links Qt Widgets, or one of its files includes a
# Qt Widgets or Qt PrintSupport header (<QtWidgets/QWidget>, <QWidget>); and
# when a target marked by verdano_no_database links a library of the
# database layer or the Firebird client (a file named libfbclient…, or the
# file FBCLIENT_LIB names, by any name), or one of its files includes a
# header of either. Called once every target is defined. Its messages start
# with a space: CMake prints such a line as it stands instead of wrapping it
# by width.
function(verdano_check_layers)
  get_property(libs GLOBAL PROPERTY VERDANO_NO_WIDGETS)
  verdano_widgets_headers(widgets_headers)
  foreach(lib ${libs})
    verdano_linked_closure(${lib} linked)
    foreach(widgets Qt6::Widgets Qt::Widgets)
      if(widgets IN_LIST linked)
        message(FATAL_ERROR " ${lib} is below the windows but links Qt Widgets")
      endif()
    endforeach()
    verdano_check_includes(${lib} widgets_headers "^Qt(Widgets|PrintSupport)(/|$)" "is below the windows")
  endforeach()

  get_property(plain GLOBAL PROPERTY VERDANO_NO_DATABASE)
  get_property(dbs GLOBAL PROPERTY VERDANO_DATABASE)
  verdano_database_headers(db_headers)
  set(client)
  if(FBCLIENT_LIB)
    file(REAL_PATH ${FBCLIENT_LIB} client)
  endif()
  foreach(lib ${plain})
    verdano_linked_closure(${lib} linked)
    foreach(d ${linked})
      set(file)
      if(client AND IS_ABSOLUTE "${d}" AND EXISTS "${d}")
        file(REAL_PATH ${d} file)
      endif()
      if(d IN_LIST dbs OR d MATCHES "(^|/)libfbclient[^/]*$" OR (client AND file STREQUAL client))
        message(FATAL_ERROR " ${lib} draws from plain values but links the database layer (${d})")
      endif()
    endforeach()
    verdano_check_includes(${lib} db_headers "^(ibase\\.h|iberror\\.h|ib_util\\.h|firebird/)"
                           "draws from plain values")
  endforeach()
endfunction()
