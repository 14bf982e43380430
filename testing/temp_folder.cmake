# cmake -DFOLDER=<folder> -DCHECK=OFF -P temp_folder.cmake: empties the tests' temporary folder.
# cmake -DFOLDER=<folder> -DCHECK=ON -P temp_folder.cmake: fails, naming what the tests left there;
# it stays for a look until the next run empties the folder.
if(NOT FOLDER)
    message(FATAL_ERROR "no folder given")
endif()
if(NOT CHECK)
    file(REMOVE_RECURSE "${FOLDER}")
    file(MAKE_DIRECTORY "${FOLDER}")
    return()
endif()
file(GLOB left LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*" "${FOLDER}/.*")
if(left)
    list(JOIN left "\n    " names)
    message(FATAL_ERROR "The tests left in ${FOLDER}:\n    ${names}")
endif()
