#!/usr/bin/env bash
# Seeds for the tag writer's harness from real files: a short MP3, WAV and
# FLAC made by sox (its MP3 through libsox-fmt-mp3), tags written by
# mutagen as taggers write them, a 2.2 tag of a widespread player with its
# date frames (TYE, TDA, TIM), and frames taggers leave behind (of size 0,
# with an id that is none). Each seed is the harness's steering byte and
# the file (fuzz/tagschreiben.cpp).
#
#   fuzz/echte_saaten.sh            writes fuzz/corpus/tagschreiben/echt_*
set -euo pipefail
ziel="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus/tagschreiben"
arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT
python=/usr/bin/python3
"$python" -c 'import mutagen' 2>/dev/null || python=python3

sox -n -r 8000 -c 1 -C 8 -t mp3 "$arbeit/klang.mp3" synth 0.1 sine 440
sox -n -r 8000 -c 1 -b 8 -t wav "$arbeit/klang.wav" synth 0.02 sine 440
sox -n -r 8000 -c 1 -b 16 -t flac "$arbeit/klang.flac" synth 0.02 sine 440

"$python" - "$arbeit" "$ziel" <<'PY'
import struct, sys
from mutagen.id3 import (ID3, APIC, COMM, MCDI, PRIV, TALB, TCON, TDRC, TIT2, TPE1, TRCK, TXXX, USLT)

arbeit, ziel = sys.argv[1], sys.argv[2]
klang = {n: open(f'{arbeit}/klang.{n}', 'rb').read() for n in ('mp3', 'wav', 'flac')}
felder = {'titel': 12, 'interpret': 11, 'jahr': 9, 'kommentar': 8, 'genre': 7}

def steuer(feld, leeren=False):
    # Bits 0-1 zero: the rest is the file as it stands.
    return bytes([((felder[feld] + (18 if leeren else 0)) << 3) & 0xFF])

def mutagen(version, frames, audio):
    pfad = f'{arbeit}/t.mp3'
    open(pfad, 'wb').write(audio)
    t = ID3()
    for f in frames:
        t.add(f)
    t.save(pfad, v2_version=version, v1=0)
    return open(pfad, 'rb').read()

def frame23(id, daten):
    return id + struct.pack('>I', len(daten)) + b'\0\0' + daten

def frame22(id, daten):
    return id + struct.pack('>I', len(daten))[1:] + daten

def syncsafe(n):
    return bytes([(n >> s) & 0x7F for s in (21, 14, 7, 0)])

def tag(version, frames, padding=64):
    körper = b''.join(frames) + b'\0' * padding
    return b'ID3' + bytes([version, 0, 0]) + syncsafe(len(körper)) + körper

bild = b'\x89PNG\r\n\x1a\n' + bytes(range(40))
gewöhnlich = [TIT2(encoding=1, text='Über den Wolken'), TPE1(encoding=1, text=['Anna', 'Bert']),
              TALB(encoding=0, text='Platte'), TRCK(encoding=0, text='3/12'), TDRC(encoding=0, text='2001-05-06T10:20'),
              TCON(encoding=0, text=['Rock', 'Pop']), COMM(encoding=1, lang='deu', desc='', text='Kommentar'),
              TXXX(encoding=1, desc='Quelle', text='CD'), USLT(encoding=1, lang='deu', desc='', text='Lied\ntext'),
              APIC(encoding=0, mime='image/png', type=3, desc='', data=bild)]

saaten = {
    'echt_mutagen_v23_titel': steuer('titel') + mutagen(3, gewöhnlich, klang['mp3']),
    'echt_mutagen_v24_jahr': steuer('jahr') + mutagen(4, gewöhnlich, klang['mp3']),
    'echt_mutagen_v24_interpret': steuer('interpret') + mutagen(4, gewöhnlich, klang['mp3']),
    'echt_mutagen_v23_genre_geleert': steuer('genre', True) + mutagen(3, gewöhnlich, klang['mp3']),
    # A widespread player's 2.2 tag: a year typed, and one emptied.
    'echt_v22_datum_jahr': steuer('jahr') + tag(2, [
        frame22(b'TT2', b'\0Titel'), frame22(b'TP1', b'\0Band'), frame22(b'TYE', b'\x002001'),
        frame22(b'TDA', b'\x000605'), frame22(b'TIM', b'\x001020'), frame22(b'COM', b'\0eng\0Kommentar')]) + klang['mp3'],
    'echt_v22_datum_jahr_geleert': steuer('jahr', True) + tag(2, [
        frame22(b'TT2', b'\0Titel'), frame22(b'TYE', b'\x002001'), frame22(b'TDA', b'\x000605'),
        frame22(b'TIM', b'\x001020')]) + klang['mp3'],
    # Frames of size 0 and one with an id that is none, in front of the texts.
    'echt_leere_und_seltsame_frames_titel': steuer('titel') + tag(3, [
        frame23(b'PRIV', b''), frame23(b'MCDI', b''), frame23(b'Date', b'\x002001'), frame23(b'TXXX', b'\0k\0v'),
        frame23(b'TIT2', b'\0Alt'), frame23(b'TPE1', b'\0Band')]) + klang['mp3'],
    'echt_leere_frames_v24_jahr': steuer('jahr') + tag(4, [
        frame23(b'PRIV', b''), frame23(b'TIT2', b'\0Alt'), frame23(b'MCDI', b'')]) + klang['mp3'],
    # Other containers named as MP3: never written.
    'echt_wav_titel': steuer('titel') + klang['wav'],
    'echt_flac_hinter_tag_titel': steuer('titel') + mutagen(3, [TIT2(encoding=0, text='Alt')], klang['flac']),
}
for name, daten in saaten.items():
    open(f'{ziel}/{name}', 'wb').write(daten)
    print(name, len(daten))
PY
