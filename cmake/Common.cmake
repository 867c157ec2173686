# dravoline_common: the few program files that the component database library compiles in as well
# (the numeric table, the table scanner, the help topics, the path and file-dialog helpers). They
# have one home that both the program's model and that library link: a run-time class compiled into
# two libraries would register its name twice, and the registry keeps the last.
set(DV_COMMON_SOURCES
  ${PROJECT_SOURCE_DIR}/core/Tabla.cpp
  ${PROJECT_SOURCE_DIR}/core/TableScan.cpp
  ${PROJECT_SOURCE_DIR}/core/HelpTopics.cpp
  ${PROJECT_SOURCE_DIR}/document/PathHelpers.cpp)
add_library(dravoline_common SHARED ${DV_COMMON_SOURCES})
target_link_libraries(dravoline_common PUBLIC platform_base)
