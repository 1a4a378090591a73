#!/usr/bin/env python3
"""Writes a large MBTiles file of noise, for probing the tile map's memory.

    tools/make_noise_mbtiles.py OUT.mbtiles [MAXZOOM]

Levels 0 to MAXZOOM (default 7: 21,845 tiles, about 4 GB), each tile one of
32 PNG pictures of 256 x 256 pixels of noise (about 190 KB each, which PNG
cannot shrink). bench_tiles pans over it when VELOMAR_BENCH_MBTILES names it.
"""
import sys
import sqlite3, zlib, struct, os, random
def png(seed):
    r = random.Random(seed)
    raw = b''.join(b'\0' + r.randbytes(256*3) for _ in range(256))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 256, 256, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 1)) + chunk(b'IEND', b'')
tiles = [png(i) for i in range(32)]
out = sys.argv[1]
maxzoom = int(sys.argv[2]) if len(sys.argv) > 2 else 7
if os.path.exists(out): os.remove(out)
db = sqlite3.connect(out)
db.execute('pragma journal_mode=off'); db.execute('pragma synchronous=off')
db.execute('create table metadata (name text, value text)')
db.execute('create table tiles (zoom_level integer, tile_column integer, tile_row integer, tile_data blob)')
db.executemany('insert into metadata values (?,?)', [('name','big'),('format','png'),('minzoom','0'),('maxzoom',str(maxzoom)),('attribution','Rauschen')])
n = 0
for z in range(maxzoom + 1):
    for x in range(1 << z):
        db.executemany('insert into tiles values (?,?,?,?)', [(z, x, y, tiles[(x * 7 + y) % 32]) for y in range(1 << z)])
        n += 1 << z
db.execute('create unique index tile_index on tiles (zoom_level, tile_column, tile_row)')
db.commit()
print(n, os.path.getsize(out) >> 20, 'MiB')
