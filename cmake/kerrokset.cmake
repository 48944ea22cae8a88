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
