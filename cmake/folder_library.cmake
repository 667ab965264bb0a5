# One library per folder of src/ (and resources/). Includes name a header by its folder,
# "level/textures.h", so src/ itself cannot be an include folder: each library instead has an
# include root of its own in the build folder, holding one link, <folder>, to its folder. The
# root is PUBLIC on the library, so a file sees the headers of its own library and of the
# libraries it links, and an include of any other folder is "No such file or directory".

set(LUMAREN_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)

# Makes the include root of the calling folder's headers, named after the folder, and gives
# it to the target.
function(lumaren_folder_headers target)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(root ${LUMAREN_INCLUDE_ROOTS}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# lumaren_folder_library(<target> [EXCLUDE <regex>...]): a static library of every .cpp file
# below the calling folder but those whose path from the folder matches an EXCLUDE pattern.
# The sources are globbed, so a new file lands in its folder's library without a CMake edit.
function(lumaren_folder_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" EXCLUDE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(pattern ${arg_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    add_library(${target} STATIC ${sources})
    lumaren_folder_headers(${target})
    target_compile_options(${target} PRIVATE ${LUMAREN_WARNINGS})
    if(TARGET lumaren_layers)
        add_dependencies(${target} lumaren_layers)
    endif()
endfunction()
