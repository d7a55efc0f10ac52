# Lays out the page beside the built program in SITE: copies PAGE's files, names the service
# worker's cache after a hash of what it serves, and writes gzipped copies for the server.
foreach(name index.html manifest.webmanifest icon.svg)
  file(COPY_FILE "${PAGE}/${name}" "${SITE}/${name}" ONLY_IF_DIFFERENT)
endforeach()

set(digests "")
foreach(name index.html manifest.webmanifest icon.svg spoolrun.js spoolrun.wasm spoolrun.data)
  file(SHA256 "${SITE}/${name}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 SPOOLRUN_SITE_VERSION)
configure_file("${PAGE}/sw.js" "${SITE}/sw.js" @ONLY)

foreach(name spoolrun.js spoolrun.wasm spoolrun.data index.html)
  execute_process(COMMAND gzip -9 -n -k -f "${SITE}/${name}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not gzip ${SITE}/${name}")
  endif()
endforeach()
