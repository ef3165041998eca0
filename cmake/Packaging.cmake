# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages: `cpack -G DEB` in a build folder makes one package per component,
#   kx20-setup_<version>-<revision>_<arch>.deb      the wizard and what the desktop needs of it
#   kx20-appliance_<version>-<revision>_<arch>.deb  the emulated appliance, a test and demo tool
# Their library dependencies are exactly what dpkg-shlibdeps (Debian's dpkg-dev) finds.
set(KX20_DEBIAN_REVISION 1)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL setup appliance)
set(CPACK_PACKAGE_VENDOR "KX20 Setup Project")
set(CPACK_PACKAGE_CONTACT "KX20 Setup Project <kx20-setup@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KX20_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE kx20-setup)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Each description: the summary line (under 80 characters), then the long text.
set(CPACK_DEBIAN_SETUP_PACKAGE_NAME kx20-setup)
string(JOIN "\n" CPACK_DEBIAN_SETUP_DESCRIPTION
  "wizard that sets up and services KX20 server appliances on the LAN"
  "KX20 Setup finds KX20 server appliances on the local network by UDP"
  "broadcast, logs in to the one the user picks and configures it page by"
  "page: host name and workgroup, local network and DHCP server, Internet"
  "dial-up account, administrator password and language."
  ""
  "Started as KX20 Service, the same wizard maintains an appliance instead:"
  "disk mirror and partitions, backup and restore through a Windows share,"
  "firmware update and flash-card reset."
  ""
  "The package kx20-appliance emulates appliances, to try the wizard without"
  "hardware.")
# Japanese and Chinese texts, the browser for the administration page, native Wayland windows.
set(CPACK_DEBIAN_SETUP_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils, qt6-wayland, qt6-translations-l10n")
# The emulator to try it without hardware; ansible-core for the Ansible collection it carries.
set(CPACK_DEBIAN_SETUP_PACKAGE_SUGGESTS "kx20-appliance, ansible-core")

set(CPACK_DEBIAN_APPLIANCE_PACKAGE_NAME kx20-appliance)
string(JOIN "\n" CPACK_DEBIAN_APPLIANCE_DESCRIPTION
  "emulated KX20 server appliance for tests and demonstrations"
  "kx20-appliance answers the KX20 setup protocol over UDP as one or more"
  "appliances described in a JSON file: discovery, login, package transfer"
  "and settings, with the result codes and delays the file gives. It can be"
  "told to drop, damage, delay or refuse datagrams, checks everything it"
  "receives against the wire formats and can trace every datagram."
  ""
  "It lets KX20 Setup be tried, tested and shown without an appliance.")

include(CPack)
