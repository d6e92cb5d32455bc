# Installs the Debian packages the build, the tests and the program need,
# asking apt only for those that are missing. Sourced by run.sh and test.sh.
NURK_PACKAGES=(
  g++ cmake make ninja-build mold pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  libwxgtk3.2-dev libwxgtk-media3.2-dev libpng-dev libjpeg-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth openbox libx11-dev libglib2.0-dev
  unixodbc unixodbc-dev libsqliteodbc libsqlite3-dev odbc-postgresql libpq-dev
  sqlite3
  postgresql
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-x gstreamer1.0-libav
)

nurk_install_packages() {
  local missing=()
  local pkg
  for pkg in "${NURK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
