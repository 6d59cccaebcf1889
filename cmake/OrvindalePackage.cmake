# `cpack -G DEB` (from the build folder) makes orvindale_VERSION_ARCH.deb of
# what cmake/OrvindaleInstall.cmake installs, under /usr. Its dependencies
# are the libraries dpkg-shlibdeps finds the programs, the host library and
# the plug-in linked against, plus what is loaded at run time: the fonts
# read by name and Qt's display plug-ins.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvindale)
set(CPACK_PACKAGE_VENDOR "Orvindale developers")
set(CPACK_PACKAGE_CONTACT "Orvindale developers <orvindale@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PDF document-production toolkit")
set(CPACK_PACKAGE_DESCRIPTION
  "Tools that split, merge, bookmark and link PDF documents, build their\n\
tables of contents, stamp their pages (text, images, other documents' pages,\n\
Bates numbers), impose them on larger sheets (n-up, booklets, step and\n\
repeat) and fill PDF forms from data files (mail merge):\n\
orvindale-workbench, a desktop window that opens PDF documents with the\n\
tools, and orvindale-batch, which runs the same tools on many files without\n\
a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvindale developers <orvindale@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The metrics of the standard fonts are read from their AFM files; the
# workbench needs Qt's display plug-ins (xcb, wayland), which Qt's own
# libraries only recommend and dpkg-shlibdeps cannot see (they are loaded);
# image stamps of TIFF and WebP files need Qt's image-format plug-ins,
# loaded the same way.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-urw-base35, fonts-dejavu-core, qt6-qpa-plugins, qt6-image-formats-plugins")
# Fonts for Chinese, Japanese, Devanagari and Thai text the plug-in writes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei, fonts-lohit-deva, fonts-tlwg-garuda-ttf")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
