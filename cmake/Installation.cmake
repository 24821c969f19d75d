# Install rules, desktop integration and the Debian package.
#
# Installed layout (relative to the prefix, /usr in the package):
#   bin/quorvel2, bin/qrv, bin/quorvel-console-sim
#   share/quorvel2/LOGODEF.BMP, PHOTPERD.JPG       the program's base folder
#   share/applications/quorvel2.desktop            menu entry, opens .QRV files
#   share/icons/hicolor/scalable/apps/quorvel2.svg
#   share/mime/packages/quorvel2.xml               the dossier file type
#   share/doc/quorvel2/brancher-la-console.txt     the adapter, the dialout group, qrv ports
# The program finds share/quorvel2 from its own folder (see
# src/platform/dossierprogramme.h), so the tree works wherever it is unpacked.

include(GNUInstallDirs)

set(QRV_PAQUET ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS quorvel2 qrv quorvel-console-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/LOGODEF.BMP ${PROJECT_SOURCE_DIR}/assets/PHOTPERD.JPG
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel2)
install(FILES ${QRV_PAQUET}/quorvel2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QRV_PAQUET}/quorvel2.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QRV_PAQUET}/quorvel2-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME quorvel2.xml)
# What an operator without a system administrator needs to plug the console in.
install(FILES ${QRV_PAQUET}/brancher-la-console.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvel2)

# The Debian package (cpack -G DEB, or scripts/paquet.sh). The menu, icon and
# MIME caches are refreshed by the triggers of desktop-file-utils,
# hicolor-icon-theme and shared-mime-info; no maintainer script is needed.
set(QRV_MAINTENEUR_PAQUET "Quorvel 2 <quorvel2@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel2)
set(CPACK_PACKAGE_VENDOR HALVORIC)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Essais d'étanchéité des réseaux d'assainissement (EN 1610)")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvel 2 conduit les essais à l'air des canalisations et des regards avec
une console de mesure de pression reliée au port série, enregistre les essais
à l'eau, tient les dossiers d'essais (fichiers .QRV) et en imprime le rapport
d'inspection ou l'exporte en PDF.

Le paquet contient aussi qrv, l'outil en ligne de commande des dossiers
(lecture, construction, rapport PDF), et quorvel-console-sim, une console
simulée sur un pseudo-terminal pour essayer le programme sans matériel.

La console se branche par un adaptateur USB-série, que seuls les membres du
groupe dialout peuvent ouvrir : voir
/usr/share/doc/quorvel2/brancher-la-console.txt et « qrv ports ».")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QRV_MAINTENEUR_PAQUET}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries linked by the executables come from dpkg-shlibdeps; what is only
# loaded or run at run time is named here:
#   fonts-liberation2      Times New Roman and Arial metrics of the report on screen and paper
#   qt6-qpa-plugins        Qt's further platform plugins (the X11 one comes with libqt6gui6)
#   qt6-translations-l10n  Qt's own dialogs and buttons in French
#   xdg-utils              xdg-open, which shows an exported PDF in the desktop's viewer
# Qt prints through libcups (with libqt6printsupport6) on the queues the
# system has; the program runs no CUPS command.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-qpa-plugins, qt6-translations-l10n, xdg-utils")
# The printer comes as Debian's own packages offer it: a local CUPS and its
# PDF printer, whose package adds the queue "PDF" (the default one on a
# machine that has none) when the scheduler runs. They are recommended, so
# that apt installs them with the program unless told not to, not depended
# on: the program runs without any printer (it says at start-up that printing
# and the preview are unavailable; the PDF export works), and no dependency
# could promise a queue anyway (none is made in a chroot, or while the
# scheduler is stopped).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, printer-driver-cups-pdf, hicolor-icon-theme")

include(CPack)
