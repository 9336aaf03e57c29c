#!/usr/bin/env python3
"""gatewright-cli check --json validates against docs/check.schema.json, on a configuration holding every
finding and on a clean one; the exit status says whether an error was found.
Usage: check_json_schema_test.py GATEWRIGHT_CLI SCHEMA EVERY_FINDING_DIR CLEAN_DIR"""
import json
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    print("python3's jsonschema is not installed: skipped")
    sys.exit(77)

cli, schema_file, every_finding, clean = sys.argv[1:5]
with open(schema_file, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

failures = 0
for directory, status, errors in ((every_finding, 1, 9), (clean, 0, 0)):
    run = subprocess.run([cli, "check", "--json", directory], capture_output=True, text=True)
    if run.returncode != status:
        print(f"FAIL: check {directory} exits {run.returncode}, not {status}: {run.stderr}")
        failures += 1
    out = json.loads(run.stdout)
    for error in validator.iter_errors(out):
        print(f"FAIL: {directory}: {error.json_path}: {error.message}")
        failures += 1
    if out["errors"] != errors:
        print(f"FAIL: {directory}: {out['errors']} errors, not {errors}")
        failures += 1
    checks = {f["check"] for f in out["findings"]}
    if directory == every_finding and checks != set(schema["properties"]["findings"]["items"]["properties"]["check"]["enum"]) - {"document-unreadable", "image-limits"}:
        print(f"FAIL: the checks found are {sorted(checks)}")
        failures += 1

# The schema holds the output to its shape: a finding without a place is refused.
bad = {"configuration": "x", "errors": 0, "warnings": 1,
       "findings": [{"severity": "warning", "document": "M_Bus.xml", "check": "variable", "message": None, "text": "t"}]}
if validator.is_valid(bad):
    print("FAIL: the schema takes a finding without a place")
    failures += 1

# Bad usage exits 2.
if subprocess.run([cli, "check"], capture_output=True).returncode != 2:
    print("FAIL: check without PROJECT_DIR does not exit 2")
    failures += 1

print("check --json follows the schema" if not failures else f"{failures} failure(s)")
sys.exit(1 if failures else 0)
