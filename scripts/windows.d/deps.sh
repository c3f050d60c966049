# Sourced by scripts/windows: builds libcurl (Schannel, static zlib), JsonCpp, cpp-httplib's header
# and GoogleTest once, static, with cmake/MingwW64.cmake into build/windows/deps/prefix.
# Sources come from Debian's own source packages through a private apt configuration whose
# deb-src entry is made from this machine's Debian entry, so the system's apt setup is untouched.
# A stamp per dependency says it is built; delete the stamp to build it again. Once the sources
# are downloaded, nothing here needs the network.

deps_dir=$root/build/windows/deps
deps_prefix=$deps_dir/prefix
apt_dir=$root/build/windows/apt

# The machine's Debian entry as Types: deb-src, from its deb822 file or, failing that, from the
# one-line entries of sources.list.
deps_source_entry() {
  local deb822=/etc/apt/sources.list.d/debian.sources
  if [ -f "$deb822" ]; then
    awk -f "$root/scripts/windows.d/deb-src.awk" "$deb822"
  else
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list
  fi
}

deps_apt() {
  local options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
  )
  # apt's download user cannot write into the build tree
  [ "$(id -u)" -ne 0 ] || options+=(-o APT::Sandbox::User=root)
  apt-get "${options[@]}" "$@"
}

# Downloads the source packages that are not there yet.
deps_fetch() {
  local package missing=()
  for package in curl libjsoncpp cpp-httplib; do
    compgen -G "$deps_dir/downloads/${package}_*.dsc" >/dev/null || missing+=("$package")
  done
  [ ${#missing[@]} -ne 0 ] || return 0
  echo "windows: fetching the sources of ${missing[*]}"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists" "$apt_dir/cache" "$deps_dir/downloads"
  : >"$apt_dir/sources.list"
  deps_source_entry >"$apt_dir/sources.list.d/debian-src.sources"
  [ -s "$apt_dir/sources.list.d/debian-src.sources" ] || {
    echo "windows: no Debian entry to derive a deb-src entry from" >&2
    return 1
  }
  deps_apt -qq update
  # into a folder of its own first, so that an interrupted download leaves no .dsc behind
  rm -rf "$deps_dir/downloads/partial"
  mkdir "$deps_dir/downloads/partial"
  (cd "$deps_dir/downloads/partial" && deps_apt -qq source --download-only "${missing[@]}")
  mv "$deps_dir/downloads/partial"/* "$deps_dir/downloads/"
  rmdir "$deps_dir/downloads/partial"
}

# Unpacks one source package with Debian's patches into $deps_dir/src/NAME, afresh.
deps_unpack() {
  local package=$1 dsc
  dsc=$(compgen -G "$deps_dir/downloads/${package}_*.dsc" | sort -V | tail -n 1)
  rm -rf "$deps_dir/src/$package"
  mkdir -p "$deps_dir/src"
  dpkg-source --no-check -x "$dsc" "$deps_dir/src/$package" >/dev/null
  basename "$dsc" .dsc >"$deps_dir/src/$package.version"
}

# Configures, builds and installs one CMake project into the prefix with the toolchain file.
deps_cmake() {
  local name=$1 source=$2
  shift 2
  rm -rf "$deps_dir/build/$name"
  mkdir -p "$deps_dir/build"
  cmake -S "$source" -B "$deps_dir/build/$name" -G Ninja --log-level=WARNING -Wno-dev \
    --no-warn-unused-cli \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MingwW64.cmake" -DPAGETAP_WINDOWS_DEPS="$deps_prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps_prefix" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_TESTING=OFF "$@" >"$deps_dir/build/$name.log"
  cmake --build "$deps_dir/build/$name" --parallel "$(nproc)" >>"$deps_dir/build/$name.log"
  cmake --install "$deps_dir/build/$name" >>"$deps_dir/build/$name.log"
}

# Each build_* unpacks, builds and installs one dependency; the log is build/windows/deps/build/
# NAME.log. The version it built is in src/PACKAGE.version.
build_curl() {
  deps_unpack curl
  local source=$deps_dir/src/curl patch
  # Debian's OpenSSL flavour: without the last two patches, which make the GnuTLS and NSS ones.
  while read -r patch; do
    patch -s -R -p1 -d "$source" <"$source/debian/patches/$patch"
  done < <(grep -v -e '^#' -e '^[[:space:]]*$' "$source/debian/patches/series" | tail -n 2 | tac)
  # Schannel checks certificates against Windows' own store; without "none" the CA bundle path of
  # the build machine would be compiled in and replace it.
  deps_cmake curl "$source" -DBUILD_CURL_EXE=OFF -DENABLE_MANUAL=OFF -DCURL_USE_SCHANNEL=ON \
    -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=ON -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF \
    -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF \
    -DCURL_USE_LIBSSH=OFF -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
}

build_libjsoncpp() {
  deps_unpack libjsoncpp
  # headers under include/jsoncpp, as Debian installs them
  deps_cmake libjsoncpp "$deps_dir/src/libjsoncpp" -DBUILD_STATIC_LIBS=ON \
    -DBUILD_OBJECT_LIBS=OFF -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
    -DCMAKE_INSTALL_INCLUDEDIR=include/jsoncpp
}

build_cpp_httplib() {
  deps_unpack cpp-httplib
  deps_cmake cpp-httplib "$deps_dir/src/cpp-httplib" -DHTTPLIB_COMPILE=OFF \
    -DHTTPLIB_USE_OPENSSL_IF_AVAILABLE=OFF -DHTTPLIB_USE_BROTLI_IF_AVAILABLE=OFF \
    -DHTTPLIB_REQUIRE_ZLIB=ON
}

build_googletest() {
  deps_cmake googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
  mkdir -p "$deps_dir/src"
  dpkg-query -W -f='googletest_${Version}\n' googletest >"$deps_dir/src/googletest.version"
}

windows_deps() {
  local package status started
  deps_fetch
  mkdir -p "$deps_dir/stamps"
  for package in curl libjsoncpp cpp-httplib googletest; do
    [ ! -e "$deps_dir/stamps/$package" ] || continue
    echo "windows: building $package (log in build/windows/deps/build/$package.log)"
    started=$SECONDS
    # a subshell outside any condition, so that set -e stops at the first failing step
    set +e
    (set -e; "build_${package//-/_}")
    status=$?
    set -e
    if [ $status -ne 0 ]; then
      echo "windows: building $package failed; the end of its log:" >&2
      tail -n 30 "$deps_dir/build/$package.log" >&2 2>/dev/null || true
      return 1
    fi
    cp "$deps_dir/src/$package.version" "$deps_dir/stamps/$package"
    echo "windows: $(cat "$deps_dir/stamps/$package") built in $((SECONDS - started)) s"
  done
}
