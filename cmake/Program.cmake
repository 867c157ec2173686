# The program's folders build into two shared libraries that app/ and the tests link:
# - dravoline_model: the numbers, records, files, the design document's data, calculations,
#   reports and exports. It links platform_base, Nimbrel and Orvand's object model, never Qt or
#   platform/ui; as a shared library linked with --no-undefined, a call from the model into a
#   window fails its link.
# - dravoline_ui: shell/ and every folder's ui/ subfolder, on platform/ui and Orvand's drawing.
# They are shared so that the run-time classes of every folder register themselves on loading.
set(DV_MODEL_FOLDERS core plants loopdesign document blocks threephase tools export powerstage)
set(DV_UI_FOLDERS shell inputdlg)

set(DV_MODEL_SOURCES)
set(DV_UI_SOURCES)
foreach(folder ${DV_MODEL_FOLDERS})
  dv_glob_sources(folder_sources ${PROJECT_SOURCE_DIR}/${folder})
  foreach(source ${folder_sources})
    if(source MATCHES "^${PROJECT_SOURCE_DIR}/${folder}/(.*/)?ui/")
      list(APPEND DV_UI_SOURCES ${source})
    else()
      list(APPEND DV_MODEL_SOURCES ${source})
    endif()
  endforeach()
endforeach()
foreach(folder ${DV_UI_FOLDERS})
  dv_glob_sources(folder_sources ${PROJECT_SOURCE_DIR}/${folder})
  list(APPEND DV_UI_SOURCES ${folder_sources})
endforeach()

function(dv_program_library name)
  # Calls between the library's own functions need not go through the PLT: nothing interposes
  # them, and this lets the compiler inline across them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  endif()
endfunction()

list(REMOVE_ITEM DV_MODEL_SOURCES ${DV_COMMON_SOURCES})
add_library(dravoline_model SHARED ${DV_MODEL_SOURCES})
target_link_libraries(dravoline_model PUBLIC platform_base dravoline_common nimbrel orvand_model)
foreach(lib zurorezor)
  if(TARGET ${lib})
    target_link_libraries(dravoline_model PUBLIC ${lib})
  endif()
endforeach()
dv_program_library(dravoline_model)

if(TARGET platform_ui)
  add_library(dravoline_ui SHARED ${DV_UI_SOURCES})
  target_link_libraries(dravoline_ui PUBLIC dravoline_model platform_ui orvand)
  foreach(lib pixoran zurorezor_ui)
    if(TARGET ${lib})
      target_link_libraries(dravoline_ui PUBLIC ${lib})
    endif()
  endforeach()
  dv_program_library(dravoline_ui)
endif()
