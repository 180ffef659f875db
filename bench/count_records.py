#!/usr/bin/env python3
"""The yardstick for testron-results' speed: load every record of a folder (or of several)
with Python's json module and count them.

    /usr/bin/time -v bench/count_records.py /tmp/records
    /usr/bin/time -v bench/count_records.py /tmp/classes/*
"""
import json
import os
import sys

count = 0
for folder in sys.argv[1:]:
    for name in os.listdir(folder):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                json.load(f)
            count += 1
print(count)
