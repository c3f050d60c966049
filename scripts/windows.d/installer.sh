# Sourced by scripts/windows: pagetap's Windows installer and its check under Wine.
#   windows_installer          checks that the built programs need only DLLs Windows ships, then
#                              makes build/windows/pagetap-VERSION-setup.exe (resources/pagetap.nsi)
#   windows_installer_check    in the running Wine session: a silent install, the installed program
#                              run against the installed demo service and ended with Esc, a silent
#                              uninstall; each step checked on the files and the registry
# Both print a line per step and return non-zero on the first failure.

installer_version=$(sed -n 's/^project(pagetap VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
installer_setup=$root/build/windows/pagetap-$installer_version-setup.exe
installer_built=(
  "$root/build/windows/win32/pagetap.exe"
  "$root/build/windows/demo/pagetap-demo-service.exe"
)
installer_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\pagetap'
installer_windows_dir='C:\Program Files\pagetap'

installer_fail() {
  echo "installer: $*" >&2
  return 1
}

# DLLs that Windows itself ships, so that the programs run without anything installed beside them.
installer_system_dll() {
  case ${1,,} in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | gdiplus.dll | \
      ole32.dll | oleaut32.dll | advapi32.dll | shell32.dll | shlwapi.dll | ws2_32.dll | \
      crypt32.dll | bcrypt.dll | msvcrt.dll | secur32.dll | wldap32.dll | iphlpapi.dll | \
      normaliz.dll | uxtheme.dll | oleacc.dll | api-ms-win-*.dll) return 0 ;;
    *) return 1 ;;
  esac
}

windows_installer() {
  local program dlls dll
  for program in "${installer_built[@]}"; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p') ||
      return 1
    for dll in $dlls; do
      installer_system_dll "$dll" ||
        installer_fail "${program#"$root"/} needs $dll, which Windows does not ship" || return 1
    done
    echo "installer: ${program##*/} needs only Windows' own DLLs: ${dlls//$'\n'/ }"
  done
  # makensis reads paths relative to the script's folder: all of them absolute
  makensis -V2 -DVERSION="$installer_version" -DPAGETAP_EXE="${installer_built[0]}" \
    -DDEMO_EXE="${installer_built[1]}" -DICON="$root/resources/pagetap.ico" \
    -DOUTFILE="$installer_setup" "$root/resources/pagetap.nsi" || return 1
  echo "installer: made ${installer_setup#"$root"/}"
}

# Whether a program runs in the project's prefix: a Windows program (or the loader starting one)
# in a process with the prefix's WINEPREFIX, other than Wine's own programs under C:\windows.
installer_programs_running() {
  local environ command
  for environ in $(grep -lzx "WINEPREFIX=$wine_dir/prefix" /proc/[0-9]*/environ 2>/dev/null); do
    command=
    read -r -d '' command 2>/dev/null <"${environ%environ}cmdline" || true
    command=${command,,}
    case $command in
      "c:\\windows\\"*) ;;
      *.exe | */wine64 | */wine64-preloader) return 0 ;;
    esac
  done
  return 1
}

# Waits up to $1 seconds for the command that follows to succeed.
installer_wait_for() {
  local limit=$1 _
  shift
  for _ in $(seq $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The session's server is persistent, so `wineserver -w` would never return: an NSIS uninstaller
# copies itself to %TEMP% and the copy goes on after the first one exits, hence a wait for every
# program of the prefix.
installer_settle() {
  installer_wait_for 60 eval '! installer_programs_running' ||
    installer_fail "programs still run in the prefix after $1"
}

# The value of one REG_SZ of the uninstall key.
installer_registry_value() {
  sed -n "s/^ *$1 *REG_SZ *//p" "$scratch/registry.txt"
}

installer_check_registry() {
  "$root/scripts/wine" reg query "$installer_key" 2>&1 | tr -d '\r' >"$scratch/registry.txt" ||
    installer_fail "no uninstall key $installer_key" || return 1
  local uninstaller="\"$installer_windows_dir\\Uninstall.exe\"" name expected
  for name in DisplayName DisplayVersion UninstallString QuietUninstallString; do
    case $name in
      DisplayName) expected=pagetap ;;
      DisplayVersion) expected=$installer_version ;;
      UninstallString) expected=$uninstaller ;;
      QuietUninstallString) expected="$uninstaller /S" ;;
    esac
    [ "$(installer_registry_value "$name")" = "$expected" ] ||
      installer_fail "$name is '$(installer_registry_value "$name")', not '$expected'" || return 1
  done
  echo "installer check: uninstall key with DisplayName, DisplayVersion $installer_version," \
    "UninstallString and QuietUninstallString"
}

windows_installer_check() (
  local scratch=$root/build/windows/installer-check
  rm -rf "$scratch"
  mkdir -p "$scratch"
  DISPLAY=$(cat "$wine_session/display") || installer_fail "no Wine session runs" || return 1
  # Wine's menu builder writes a shortcut's launcher into the user's desktop menus: into the
  # scratch folder instead
  export DISPLAY XDG_DATA_HOME=$scratch/xdg-data XDG_CONFIG_HOME=$scratch/xdg-config
  # programs of the check left running by a failure
  trap 'kill $(jobs -p) 2>/dev/null || true' EXIT

  local drive=$wine_dir/prefix/drive_c file status
  local folder=$drive/Program\ Files/pagetap
  local shortcut=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/pagetap.lnk

  [ ! -e "$folder" ] && [ ! -e "$shortcut" ] ||
    installer_fail "pagetap is in the prefix already; delete build/windows/wine/prefix" \
      "to start afresh" || return 1
  status=0
  "$root/scripts/wine" "$installer_setup" /S || status=$?
  [ $status -eq 0 ] || installer_fail "the silent install exited with $status" || return 1
  installer_settle "the install" || return 1
  echo "installer check: ${installer_setup##*/} /S exited 0"

  for file in "${installer_built[@]}"; do
    cmp -s "$file" "$folder/${file##*/}" ||
      installer_fail "$installer_windows_dir\\${file##*/} is missing or not the built one" ||
      return 1
  done
  [ -f "$folder/Uninstall.exe" ] || installer_fail "no $installer_windows_dir\\Uninstall.exe" ||
    return 1
  echo "installer check: $installer_windows_dir holds Uninstall.exe and the programs as built"
  [ -f "$shortcut" ] && grep -qaF "$installer_windows_dir\\pagetap.exe" "$shortcut" ||
    installer_fail "no Start-menu shortcut to pagetap.exe" || return 1
  echo "installer check: the Start menu of all users has pagetap.lnk to pagetap.exe"
  installer_check_registry || return 1

  windows_drive_window "$folder/pagetap.exe" "$folder/pagetap-demo-service.exe" \
    "$scratch/window" || installer_fail "the installed pagetap.exe failed its run" || return 1
  echo "installer check: the installed pagetap.exe ran against the installed demo service"
  installer_settle "the program's run" || return 1

  status=0
  "$root/scripts/wine" "$installer_windows_dir\\Uninstall.exe" /S || status=$?
  [ $status -eq 0 ] || installer_fail "the silent uninstall exited with $status" || return 1
  installer_settle "the uninstall" || return 1
  echo "installer check: Uninstall.exe /S exited and its copy in %TEMP% ended"
  [ ! -e "$folder" ] || installer_fail "the uninstall left $(ls -A "$folder")" || return 1
  [ ! -e "$shortcut" ] || installer_fail "the uninstall left the shortcut" || return 1
  ! "$root/scripts/wine" reg query "$installer_key" >/dev/null 2>&1 ||
    installer_fail "the uninstall left the key $installer_key" || return 1
  echo "installer check: the files, the folder, the shortcut and the uninstall key are gone"
)
