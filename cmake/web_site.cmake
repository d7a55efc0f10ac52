# Lays out the site in SITE from the linked program in STAGE (spoolrun.js, .wasm, .data) and the
# page's files in PAGE: every file but the page and the service worker gets a name holding a hash
# of its content (the server lets browsers keep those for good), the page and the manifest name
# them, gzipped copies are written, and the worker, which lists them all, comes last, so that it
# never names a file or a copy that is not yet in place. Files of earlier builds are removed.
#   cmake -DSTAGE=DIR -DPAGE=DIR -DSITE=DIR -P web_site.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var STAGE PAGE SITE)
  if(NOT ${var})
    message(FATAL_ERROR "web_site.cmake needs -D${var}=DIR")
  endif()
endforeach()
file(MAKE_DIRECTORY "${SITE}")
set(kept "")

# Copies SOURCE into the site as BASE.HASH.EXT; OUT is that name.
function(place source base ext out)
  file(SHA256 "${source}" digest)
  string(SUBSTRING "${digest}" 0 16 digest)
  set(name "${base}.${digest}.${ext}")
  if(NOT EXISTS "${SITE}/${name}")
    file(COPY_FILE "${source}" "${SITE}/${name}")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
  set(kept ${kept} "${name}" PARENT_SCOPE)
endfunction()

# Writes TEXT to FILE only when it differs, by way of a temporary file and a rename.
function(write_if_different file text)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${file}.tmp" "${text}")
  file(RENAME "${file}.tmp" "${file}")
endfunction()

place("${PAGE}/icon.svg" icon svg ICON_SVG)
place("${PAGE}/icon-192.png" icon-192 png ICON_192)
place("${PAGE}/icon-512.png" icon-512 png ICON_512)
place("${PAGE}/icon-maskable-512.png" icon-maskable-512 png ICON_MASKABLE_512)
place("${PAGE}/apple-touch-icon.png" apple-touch-icon png APPLE_TOUCH_ICON)
configure_file("${PAGE}/manifest.webmanifest" "${SITE}/manifest.webmanifest.in" @ONLY)
place("${SITE}/manifest.webmanifest.in" manifest webmanifest MANIFEST)
file(REMOVE "${SITE}/manifest.webmanifest.in")

# The program's files, with the sizes the page's progress bar counts against.
set(program_files "")
foreach(ext js wasm data)
  place("${STAGE}/spoolrun.${ext}" spoolrun ${ext} name)
  file(SIZE "${STAGE}/spoolrun.${ext}" bytes)
  list(APPEND program_files "\"spoolrun.${ext}\": { \"url\": \"${name}\", \"bytes\": ${bytes} }")
endforeach()
list(JOIN program_files ", " FILES)
set(FILES "{ ${FILES} }")

# The build's version: a hash of every file's name, which holds the file's hash.
string(JOIN "," all_names ${kept})
string(SHA256 VERSION "${all_names}${FILES}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
file(READ "${PAGE}/index.html" page_text)
string(CONFIGURE "${page_text}" page_text @ONLY)
write_if_different("${SITE}/index.html" "${page_text}")

# Gzipped copies, each written whole before it takes its name.
foreach(name index.html ${kept})
  if(name MATCHES "\\.png$")
    continue()
  endif()
  set(file "${SITE}/${name}")
  if(EXISTS "${file}.gz" AND NOT "${file}" IS_NEWER_THAN "${file}.gz")
    continue()
  endif()
  execute_process(COMMAND gzip -9 -n -c "${file}" OUTPUT_FILE "${file}.gz.tmp" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not gzip ${file}")
  endif()
  file(RENAME "${file}.gz.tmp" "${file}.gz")
endforeach()

# Files of earlier builds (and the unhashed names of older layouts) go.
file(GLOB present RELATIVE "${SITE}" "${SITE}/*")
foreach(name ${present})
  string(REGEX REPLACE "\\.gz$" "" plain "${name}")
  if(plain MATCHES "\\.[0-9a-f]+\\.[a-z]+$" AND NOT plain IN_LIST kept)
    file(REMOVE "${SITE}/${name}")
  elseif(plain MATCHES "^(spoolrun\\.(js|wasm|data)|icon\\.svg|manifest\\.webmanifest)$")
    file(REMOVE "${SITE}/${name}")
  endif()
endforeach()

# The worker last.
list(TRANSFORM kept PREPEND "\"")
list(TRANSFORM kept APPEND "\"")
list(JOIN kept ", " FILES)
set(FILES "[${FILES}]")
file(READ "${PAGE}/sw.js" worker_text)
string(CONFIGURE "${worker_text}" worker_text @ONLY)
write_if_different("${SITE}/sw.js" "${worker_text}")
