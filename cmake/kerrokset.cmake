# Layers that the compiler enforces. rimputin_otsakkeet(KIRJASTO OTSAKE... [SISAISET OTSAKE...]) gives a library
# the headers it owns (paths from the project's root, as the sources include them): a folder of the build holds
# links to exactly those headers, and that folder is the library's include path, passed on to whatever links
# the library; the SISAISET ones are for the library's own sources only. A source therefore finds its own
# library's headers and those of the libraries it links, and nothing else: an include of a higher layer's
# header stops the build with "No such file or directory".
function(rimputin_otsakkeet kirjasto)
  cmake_parse_arguments(PARSE_ARGV 1 osa "" "" "SISAISET")
  get_target_property(laji ${kirjasto} TYPE)
  set(julkinen PUBLIC)
  if(laji STREQUAL "INTERFACE_LIBRARY")
    set(julkinen INTERFACE)
  endif()
  rimputin_nakyma(${kirjasto} ${julkinen} ${PROJECT_BINARY_DIR}/otsakkeet/${kirjasto} ${osa_UNPARSED_ARGUMENTS})
  if(osa_SISAISET)
    rimputin_nakyma(${kirjasto} PRIVATE ${PROJECT_BINARY_DIR}/otsakkeet/${kirjasto}-sisaiset ${osa_SISAISET})
  endif()
endfunction()

# One folder of links to the headers, made anew at every configure so that a header no longer listed is gone.
function(rimputin_nakyma kirjasto nakyvyys nakyma)
  file(REMOVE_RECURSE ${nakyma})
  foreach(otsake IN LISTS ARGN)
    get_filename_component(kansio ${nakyma}/${otsake} DIRECTORY)
    file(MAKE_DIRECTORY ${kansio})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${otsake} ${nakyma}/${otsake} SYMBOLIC)
  endforeach()
  target_include_directories(${kirjasto} ${nakyvyys} ${nakyma})
endfunction()

# Every program's own sources lie in a program folder: ohjelma/ (the game's programs), the server's entry
# palvelin/paa.cpp, tools/, tests/ and bench/, or the build's own folder for what it generates. A layer's source
# compiled into a program, instead of linked from the layer's library, would see past the layers, and a program's
# entry left in a layer would sit below what it uses. Called once at the end of the top CMakeLists.txt, when every
# target is known; configure stops on a source anywhere else.
function(rimputin_ohjelmat_tarkasta)
  set(kansiot ${PROJECT_SOURCE_DIR})
  set(vaarat)
  while(kansiot)
    list(POP_FRONT kansiot kansio)
    get_property(alikansiot DIRECTORY ${kansio} PROPERTY SUBDIRECTORIES)
    list(APPEND kansiot ${alikansiot})
    get_property(kohteet DIRECTORY ${kansio} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(kohde IN LISTS kohteet)
      get_target_property(laji ${kohde} TYPE)
      if(NOT laji STREQUAL "EXECUTABLE")
        continue()
      endif()
      get_target_property(lahteet ${kohde} SOURCES)
      get_target_property(lahdekansio ${kohde} SOURCE_DIR)
      foreach(lahde IN LISTS lahteet)
        if(lahde MATCHES "^\\$<")  # another target's objects, which that target's own place answers for
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH lahde BASE_DIRECTORY ${lahdekansio} NORMALIZE OUTPUT_VARIABLE polku)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${polku} NORMALIZE tehty)
        file(RELATIVE_PATH suhteellinen ${PROJECT_SOURCE_DIR} ${polku})
        if(NOT tehty AND NOT suhteellinen MATCHES "^(ohjelma|tools|tests|bench)/"
           AND NOT suhteellinen STREQUAL "palvelin/paa.cpp")
          list(APPEND vaarat "  ${kohde}: ${suhteellinen}")
        endif()
      endforeach()
    endforeach()
  endwhile()
  if(vaarat)
    list(JOIN vaarat "\n" vaarat)
    message(FATAL_ERROR "Rimputin: these programs' sources lie outside the program folders (ohjelma/, tools/, "
                        "tests/, bench/, palvelin/paa.cpp):\n${vaarat}\nA program's entry and its own glue belong in "
                        "a program folder; a layer's code stays in its layer's library, which the program links.")
  endif()
endfunction()
