# The program's model builds as one shared library per layer, each linked with --no-undefined
# against the layers below it only, so a call that runs upward fails its link:
#   platform_base -> dravoline_common, nimbrel, orvand_model, zurorezor
#   -> core -> blocks -> plants -> powerstage -> loopdesign -> document -> tools -> export -> threephase
# A folder is a layer: a file's folder decides its library. The model never links Qt or
# platform/ui, so a call from the model into a window fails its link as well.
# dravoline_ui: shell/ and every folder's ui/ subfolder, on platform/ui and Orvand's drawing.
# They are shared so that the run-time classes of every folder register themselves on loading.
set(DV_MODEL_LAYERS core blocks plants powerstage loopdesign document tools export threephase)
set(DV_UI_FOLDERS shell inputdlg)

function(dv_program_library name)
  # Calls between the library's own functions need not go through the PLT: nothing interposes
  # them, and this lets the compiler inline across them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  endif()
endfunction()

set(DV_UI_SOURCES)
set(DV_MODEL_LIBRARIES)
set(dv_below platform_base dravoline_common nimbrel orvand_model)
if(TARGET zurorezor)
  list(APPEND dv_below zurorezor)
endif()
foreach(layer ${DV_MODEL_LAYERS})
  dv_glob_sources(folder_sources ${PROJECT_SOURCE_DIR}/${layer})
  set(layer_sources)
  foreach(source ${folder_sources})
    if(source MATCHES "^${PROJECT_SOURCE_DIR}/${layer}/(.*/)?ui/")
      list(APPEND DV_UI_SOURCES ${source})
    else()
      list(APPEND layer_sources ${source})
    endif()
  endforeach()
  add_library(dravoline_${layer} SHARED ${layer_sources})
  target_link_libraries(dravoline_${layer} PUBLIC ${dv_below})
  dv_program_library(dravoline_${layer})
  list(APPEND DV_MODEL_LIBRARIES dravoline_${layer})
  set(dv_below dravoline_${layer})
endforeach()
foreach(folder ${DV_UI_FOLDERS})
  dv_glob_sources(folder_sources ${PROJECT_SOURCE_DIR}/${folder})
  list(APPEND DV_UI_SOURCES ${folder_sources})
endforeach()

# dravoline_model: the whole model for the program, its tests and benchmarks. What links it loads
# every layer, even one whose functions it never names, so that the run-time classes of every layer
# are registered (a file names its records' classes, not the program).
add_library(dravoline_model INTERFACE)
target_link_libraries(dravoline_model INTERFACE ${DV_MODEL_LIBRARIES})
target_link_options(dravoline_model INTERFACE "LINKER:--no-as-needed")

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
