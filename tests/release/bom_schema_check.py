# SPDX-FileCopyrightText: 2026 The cubeswarm developers
# SPDX-License-Identifier: MIT
"""Validates a CycloneDX 1.6 JSON bill of materials against the published
schema with Debian's python3-jsonschema, a validator that shares no code
with the npm library's: the schema and the two it refers to (the SPDX
licence list, JSON signatures) are read from the folder given, as the npm
package @cyclonedx/cyclonedx-library ships them. Prints each error, one a
line, and exits 1 on any.

usage: /usr/bin/python3 tests/release/bom_schema_check.py SCHEMA_FOLDER BOM
"""
import json
import pathlib
import sys

import jsonschema


def main(folder, bom):
    folder = pathlib.Path(folder)
    schema = json.loads((folder / "bom-1.6.SNAPSHOT.schema.json").read_text())
    base = schema["$id"].rsplit("/", 1)[0]
    # The schema names the others by their file names, relative to its $id.
    store = {}
    for name in ("spdx.SNAPSHOT.schema.json", "jsf-0.82.SNAPSHOT.schema.json"):
        other = json.loads((folder / name).read_text())
        store[f"{base}/{name}"] = other
        if "$id" in other:
            store[other["$id"]] = other
    resolver = jsonschema.RefResolver.from_schema(schema, store=store)
    validator = jsonschema.Draft7Validator(
        schema, resolver=resolver, format_checker=jsonschema.FormatChecker())
    document = json.loads(pathlib.Path(bom).read_text())
    errors = sorted(validator.iter_errors(document), key=lambda error: list(error.absolute_path))
    for error in errors:
        where = "/".join(str(part) for part in error.absolute_path)
        print(f"/{where}: {error.message[:300]}")
    return 1 if errors else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    sys.exit(main(sys.argv[1], sys.argv[2]))
