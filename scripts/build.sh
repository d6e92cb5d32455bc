# nurk_configure <build folder> [cmake options...]: configures a build folder for run.sh and
# test.sh. A new folder is made for Ninja when it is installed: it keeps every core busy
# across the libraries, where make finishes each library before it starts on the next. A
# folder configured before keeps the generator it was made with.
nurk_configure() {
  local folder=$1
  shift
  local generator=()
  if [ ! -f "$folder/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  echo "Configuring $folder/ $*"
  cmake -S . -B "$folder" "${generator[@]}" "$@"
}
