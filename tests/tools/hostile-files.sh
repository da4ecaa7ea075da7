#!/bin/sh
# The program on special files where it expects documents, and on an index path that leads out of the
# project: each run ends at once with a message naming the file, never a hang.
#   hostile-files.sh CORVALE SAMPLE_PROJECT
set -eu
corvale=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect STATUS TEXT COMMAND...: the command exits with STATUS within 20 seconds and prints TEXT.
expect() {
    status=$1
    text=$2
    shift 2
    set +e
    out=$(timeout 20 "$@" 2>&1)
    got=$?
    set -e
    if [ "$got" -ne "$status" ]; then
        echo "exit status $got, expected $status: $*"
        echo "$out"
        exit 1
    fi
    case "$out" in
    *"$text"*) ;;
    *)
        echo "no '$text' in the output of: $*"
        echo "$out"
        exit 1
        ;;
    esac
}

mkfifo "$work/pipe.json"
ln -s /dev/zero "$work/zero.json"
expect 2 "pipe.json: is a named pipe, not a regular file" "$corvale" play "$sample" --gaze "$work/pipe.json"
expect 2 "zero.json: is a device, not a regular file" "$corvale" play "$sample" --gaze "$work/zero.json"
expect 0 "pipe.json: is a named pipe, not a regular file; starting with no stored settings." \
    env CORVALE_SETTINGS="$work/pipe.json" "$corvale" play "$sample" --max-frames 5

cp -r "$sample" "$work/piped"
rm "$work/piped/project.json"
mkfifo "$work/piped/project.json"
expect 2 "project.json: is a named pipe, not a regular file" "$corvale" play "$work/piped"

cp -r "$sample" "$work/linked"
mkdir "$work/outside"
ln -s "$work/outside" "$work/linked/Assets/Out"
printf '{"startScene": "Assets/Scenes/Main.scene", "index": "Assets/Out/Index.asset"}\n' >"$work/linked/project.json"
expect 2 "Assets/Out/Index.asset: refused: writing there would leave the project folder" "$corvale" index "$work/linked"
[ -z "$(ls -A "$work/outside")" ] || {
    echo "the index was written outside the project"
    exit 1
}
