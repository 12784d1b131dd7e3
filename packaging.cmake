# cpack -G DEB in a user build (-DBUILD_TESTING=OFF): a package of what `cmake --install` puts
# under /usr, whose dependencies dpkg-shlibdeps reads from the installed programs and libraries.
set(CPACK_PACKAGE_NAME vettra-qa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Norlith)
set(CPACK_PACKAGE_CONTACT "Norlith <info@norlith.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bulgarian spell checker for translation QA")
set(CPACK_PACKAGE_DESCRIPTION
  "A spell-checking plug-in for the bilingual files of translation projects (XLIFF, PO, TMX, \
tab-separated text) with Hunspell's Bulgarian dictionary, and vettra-qa, the command-line program \
that checks them and reports each misspelling with its file, line and column.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The review window needs a Qt platform plug-in, which no library names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
include(CPack)
