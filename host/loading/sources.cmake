# The loading layer's sources: the portable part, which reads an image laid
# out from file bytes and which the native fuzz build compiles too, and the
# part that needs Windows (the loader, the service table, crash stages).
set(host_loading_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/gauge_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_imports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_bytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_reader.cpp)
set(host_loading_windows_sources
  ${CMAKE_CURRENT_LIST_DIR}/module_stage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_gauge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_libraries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loaded_gauge.cpp)
