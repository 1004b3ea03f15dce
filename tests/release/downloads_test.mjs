// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// Checks a folder of downloads as a release publishes them: SHA256SUMS; the
// bill of materials against CycloneDX 1.6's published schema (from
// @cyclonedx/cyclonedx-library, as package-lock.json pins it) by two
// validators, the library's and Debian's python3-jsonschema
// (tests/release/bom_schema_check.py), and against the files themselves:
// every download's and every zipped file's hash, what the links really took,
// every Depends entry with its range and alternatives, the licences; the
// Debian source package against the tarball and each build's .buildinfo;
// and the one version in every file's name and in each download's own
// metadata. Each case is a test of node's runner (node:test), failed with the problems it found.
//
// usage: node tests/release/downloads_test.mjs FOLDER VERSION [--windows-map MAP]
//            [--web-trace TRACE]        (CUBESWARM_NODE_MODULES names the npm folder)
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

const [folder, version, ...rest] = process.argv.slice(2);
const options = {};
for (let i = 0; i < rest.length; i += 2) options[rest[i].replace(/^--/, '')] = rest[i + 1];
const bomName = `cubeswarm-${version}.cdx.json`;
const here = path.dirname(new URL(import.meta.url).pathname);
const projectVersion = path.join(here, '../../scripts/project-version');

const run = (program, args, more = {}) => execFileSync(program, args, { maxBuffer: 1 << 28, ...more });
const text = (program, args, more) => run(program, args, { encoding: 'utf8', ...more });
const files = () => readdirSync(folder).sort();
const bom = () => JSON.parse(readFileSync(path.join(folder, bomName), 'utf8'));
const download = (name) => bom().components.find((component) => component.name === name);

// Every archive and object file a link map or trace names, but the
// program's own (under CMakeFiles/, and its libswarm_*.a and libweb_glut.a).
function linkedFrom(file) {
    const found = new Set();
    const map = readFileSync(file, 'utf8');
    // An archive's member starts a line as ARCHIVE(MEMBER); an object file
    // is a line of its own, or a map's LOAD line.
    for (const match of map.matchAll(/^(?:LOAD )?([^\s()]+\.o)$|^([^\s()]+\.a)\(/gm)) {
        const file = match[1] ?? match[2];
        if (!/^CMakeFiles\/|(^|\/)lib(swarm_[a-z]+|web_glut)\.a$/.test(file)) found.add(path.normalize(file));
    }
    return found;
}
// The component of a file a zip holds.
const inner = (zip, name) => download(zip)?.components?.find((component) => component.name === name);
function unlisted(zip, name, linked) {
    const entry = inner(zip, name);
    if (!entry) return [`no component for ${name} in ${zip}`];
    const listed = new Set((entry.components ?? []).flatMap(
        (part) => (part.evidence?.occurrences ?? []).map((occurrence) => occurrence.location)));
    return [...linked].filter((file) => !listed.has(file))
        .map((file) => `${file}, linked into ${name}, is no part's in the bill of materials`);
}
const named = (pattern) => files().filter((file) => pattern.test(file));
// The files that record the release rather than being downloads.
const isRecord = (file) => file === bomName || file === 'SHA256SUMS' || /\.(asc|buildinfo)$/.test(file);
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const builtIn = () => bom().components.flatMap((entry) => (entry.components ?? [])
    .flatMap((file) => (file.components ?? []).map((part) => ({ part, where: `${entry.name}/${file.name}` }))));
// A Debian control file's field, its continuation lines each a list item.
const field = (text, name) => new RegExp(`^${name}:(.*(?:\\n .*)*)`, 'm').exec(text)?.[1]
    .split('\n').map((line) => line.trim()).filter(Boolean) ?? [];
const schemaFolder = () => path.join(process.env.CUBESWARM_NODE_MODULES, '@cyclonedx/cyclonedx-library/res/schema');

const cases = {
    'Checksums.CoverEveryFileButTheirSignatureAndSha256sumAcceptsThem': () => {
        const lines = readFileSync(path.join(folder, 'SHA256SUMS'), 'utf8').split('\n').filter(Boolean);
        const listed = lines.map((line) => /^[0-9a-f]{64}  (\S+)$/.exec(line)?.[1] ?? `malformed: ${line}`);
        const wanted = files().filter((file) => file !== 'SHA256SUMS' && file !== 'SHA256SUMS.asc');
        const problems = [];
        if (JSON.stringify(listed) !== JSON.stringify(wanted)) {
            problems.push(`SHA256SUMS lists [${listed}], not each other file once in name order: [${wanted}]`);
        }
        try {
            text('sha256sum', ['--check', '--strict', 'SHA256SUMS'], { cwd: folder, stdio: 'pipe' });
        } catch (error) {
            problems.push(`sha256sum --check: ${error.stdout}${error.stderr}`.trim());
        }
        return problems;
    },
    // Two validators that share no code, each with the published schema of
    // 1.6 and the SPDX licence list it refers to: the library's strict one
    // (ajv and its formats), and Debian's python3-jsonschema.
    'BillOfMaterials.FollowsTheCycloneDx16SchemaByTheNpmLibrary': async () => {
        const modules = process.env.CUBESWARM_NODE_MODULES;
        if (!modules) return ['CUBESWARM_NODE_MODULES names no folder with @cyclonedx/cyclonedx-library'];
        const { Spec, Validation } = createRequire(path.join(modules, 'index.js'))('@cyclonedx/cyclonedx-library');
        const document = readFileSync(path.join(folder, bomName), 'utf8');
        const errors = await new Validation.JsonStrictValidator(Spec.Version.v1dot6).validate(document);
        const problems = (errors ?? []).map((error) => `${error.instancePath} ${error.message}`);
        if (JSON.parse(document).specVersion !== '1.6') problems.push('specVersion is not 1.6');
        return problems;
    },
    'BillOfMaterials.FollowsTheCycloneDx16SchemaByPythonJsonschema': () => {
        try {
            text('/usr/bin/python3', [path.join(here, 'bom_schema_check.py'), schemaFolder(),
                path.join(folder, bomName)], { stdio: 'pipe' });
            return [];
        } catch (error) {
            return [`python3-jsonschema: ${error.stdout}${error.stderr}`.trim()];
        }
    },
    'BillOfMaterials.NamesItsToolAuthorsAndSupplier': () => {
        const { metadata } = bom();
        const problems = [];
        const tool = metadata.tools?.components?.[0];
        if (!tool?.name || !tool?.version) problems.push('no tool with its name and version');
        if (!metadata.authors?.[0]?.name) problems.push('no author');
        if (!metadata.supplier?.name) problems.push('no supplier');
        return problems;
    },
    'BillOfMaterials.ListsEachDownloadWithItsChecksum': () => {
        const document = bom();
        const problems = files().filter((file) => !isRecord(file)).flatMap((file) => {
            const entry = document.components.find((component) => component.name === file);
            const sum = sha256(readFileSync(path.join(folder, file)));
            const listed = entry?.hashes?.find((hash) => hash.alg === 'SHA-256')?.content;
            return listed === sum ? [] : [`${file}: SHA-256 ${sum}, the bill of materials says ${listed}`];
        });
        for (const entry of document.components.filter((component) => component.type === 'file')) {
            if (!files().includes(entry.name)) problems.push(`${entry.name} is in the bill of materials, not in the release`);
        }
        return problems;
    },
    'BillOfMaterials.HashesEachFileInsideTheZips': () => named(/\.zip$/).flatMap((zip) => {
        const file = path.join(folder, zip);
        const entries = text('unzip', ['-Z1', file]).split('\n').filter((entry) => entry && !entry.endsWith('/'));
        const listed = (download(zip)?.components ?? []).filter((component) => component.type === 'file');
        const problems = entries.flatMap((entry) => {
            const sum = sha256(run('unzip', ['-p', file, entry]));
            const found = listed.find((component) => component.name === entry)?.hashes?.[0]?.content;
            return found === sum ? [] : [`${zip}'s ${entry}: SHA-256 ${sum}, the bill of materials says ${found}`];
        });
        for (const component of listed) {
            if (!entries.includes(component.name)) problems.push(`${zip} holds no ${component.name}`);
        }
        return problems;
    }),
    // A part's Debian package with the release it came from, and its
    // upstream project as scanners match it.
    'BillOfMaterials.GivesEachBuiltInPartItsDebianOriginUpstreamAndVersion': () => builtIn().flatMap(({ part, where }) => {
        const missing = [];
        if (!part.version) missing.push('a version');
        if (!/^pkg:deb\/debian\/[^?]+@[^?]+\?(.*&)?distro=debian-[0-9]+/.test(part.purl ?? '')) {
            missing.push('its Debian package with its version and release (purl)');
        }
        const ancestor = part.pedigree?.ancestors?.[0]?.purl;
        if (!ancestor || ancestor.startsWith('pkg:deb/')) missing.push('its upstream project (purl)');
        if (part.cpe && !part.cpe.startsWith('cpe:2.3:a:')) missing.push('a CPE 2.3 name');
        return missing.length ? [`${part.name} in ${where} lacks ${missing.join(', ')}`] : [];
    }),
    // SPDX identifiers, exceptions and operators alone, or a LicenseRef with
    // its text, the same text wherever the same name comes.
    'BillOfMaterials.GivesEachBuiltInPartSpdxLicencesAndEachLicenseRefItsText': () => {
        const spdx = new Set(JSON.parse(readFileSync(path.join(schemaFolder(), 'spdx.SNAPSHOT.schema.json'), 'utf8')).enum);
        const texts = new Map();
        const problems = [];
        for (const { part, where } of builtIn()) {
            const who = `${part.name} in ${where}`;
            if (!part.licenses?.length) problems.push(`${who} has no licence`);
            for (const choice of part.licenses ?? []) {
                const terms = choice.expression
                    ? choice.expression.replace(/[()]/g, ' ').split(/\s+/).filter((word) => word && !['AND', 'OR', 'WITH'].includes(word))
                    : [choice.license.id ?? choice.license.name];
                for (const term of terms) {
                    if (term.startsWith('LicenseRef-')) {
                        const content = choice.license?.text?.content;
                        if (!content) problems.push(`${who}: ${term} has no text in the file`);
                        else if (texts.has(term) && texts.get(term) !== content) problems.push(`${term} has two texts`);
                        else texts.set(term, content);
                    } else if (!spdx.has(term)) problems.push(`${who}: "${term}" is no SPDX identifier`);
                }
            }
        }
        return problems;
    },
    'BillOfMaterials.NamesEveryPartLinkedIntoTheExe': () => {
        const [zip] = named(/-windows-x86_64\.zip$/);
        if (!zip || !options['windows-map']) return ['no Windows zip, or no --windows-map'];
        return unlisted(zip, 'cubeswarm.exe', linkedFrom(options['windows-map']));
    },
    'BillOfMaterials.NamesEveryPartLinkedIntoThePage': () => {
        const [zip] = named(/-web\.zip$/);
        if (!zip || !options['web-trace']) return ['no web zip, or no --web-trace'];
        return unlisted(zip, `cubeswarm-${version}-web/index.html`,
            new Set([...linkedFrom(options['web-trace']), '/usr/share/emscripten/src']));
    },
    // Each Depends entry of each package, as its control file declares it:
    // the package's graph needs one node per entry; an entry of one package
    // is that package with its range, an entry with alternatives a node
    // that needs exactly those. Each is outside the package (no component
    // of it), named by a purl of its architecture and of the Debian release
    // the .buildinfo says it was built on.
    'BillOfMaterials.GraphsEachPackagesDependsWithItsRangesAndAlternatives': () => {
        const debs = named(/\.deb$/);
        if (!debs.length) return ['no Debian package'];
        const document = bom();
        const byRef = new Map(document.components.map((component) => [component['bom-ref'], component]));
        const needs = (ref) => document.dependencies?.find((entry) => entry.ref === ref)?.dependsOn ?? [];
        const operator = { '>=': '>=', '<=': '<=', '=': '=', '>>': '>', '<<': '<' };
        return debs.flatMap((deb) => {
            const problems = [];
            const architecture = text('dpkg-deb', ['-f', path.join(folder, deb), 'Architecture']).trim();
            const buildinfo = path.join(folder, deb.replace(/\.deb$/, '.buildinfo'));
            const release = /^ base-files \(= ([0-9]+)\./m.exec(readFileSync(buildinfo, 'utf8'))?.[1];
            if (download(deb)?.components?.length) problems.push(`${deb} has components: what it needs is not in it`);
            const nodes = needs(deb).map((ref) => byRef.get(ref));
            const describe = (node) => {
                const range = node.properties?.find((property) => property.name === 'cubeswarm:deb:versionRange')?.value;
                const wanted = new RegExp(`^pkg:deb/debian/${encodeURIComponent(node.name)}\\?arch=${architecture}&distro=debian-${release}$`);
                if (!wanted.test(node.purl ?? '')) problems.push(`${node.name}'s purl ${node.purl} is not of ${architecture} on Debian ${release}`);
                return `${node.name}${range ? ` (${range})` : ''}`;
            };
            const graphed = nodes.map((node) => {
                if (!node) return 'a node with no component';
                const alternatives = needs(node['bom-ref']).map((ref) => byRef.get(ref));
                return alternatives.length ? alternatives.map(describe).join(' | ') : describe(node);
            });
            const declared = text('dpkg-deb', ['-f', path.join(folder, deb), 'Depends']).split(',')
                .map((entry) => entry.trim().split(/\s*\|\s*/).map((alternative) => {
                    const [, name, relation, at] = /^(\S+?)(?::any)?(?: \((\S+) (\S+)\))?$/.exec(alternative);
                    return `${name}${relation ? ` (vers:deb/${operator[relation]}${at})` : ''}`;
                }).join(' | '));
            const [left, right] = [JSON.stringify(declared.sort()), JSON.stringify([...graphed].sort())];
            if (left !== right) problems.push(`${deb} depends on ${declared.join(', ')}; the graph says ${graphed.join(', ')}`);
            return problems;
        });
    },
    // The source package a distribution rebuilds: the upstream tarball the
    // same bytes as the release's, the .dsc's sums those of its files; each
    // .deb with the .buildinfo of its build, whose sum of it is its own.
    'SourcePackage.DescribesTheReleasesFilesAndEachBuild': () => {
        const problems = [];
        const tarball = `cubeswarm-${version}.tar.gz`;
        const orig = `cubeswarm_${version}.orig.tar.gz`;
        const [dsc] = named(/\.dsc$/);
        if (!dsc || !files().includes(orig) || !files().includes(tarball)) return [`no ${tarball}, ${orig} or .dsc`];
        const bytes = (file) => readFileSync(path.join(folder, file));
        if (!bytes(orig).equals(bytes(tarball))) problems.push(`${orig} is not the same bytes as ${tarball}`);
        const sums = field(bytes(dsc).toString('utf8'), 'Checksums-Sha256').map((line) => line.split(/\s+/));
        if (!sums.length) problems.push(`${dsc} lists no files`);
        for (const [sum, size, file] of sums) {
            if (!files().includes(file)) problems.push(`${dsc} names ${file}, which the release lacks`);
            else if (sha256(bytes(file)) !== sum || bytes(file).length !== Number(size)) {
                problems.push(`${dsc}'s sum of ${file} is not that of the release's`);
            }
        }
        for (const deb of named(/\.deb$/)) {
            const buildinfo = deb.replace(/\.deb$/, '.buildinfo');
            if (!files().includes(buildinfo)) {
                problems.push(`${deb} has no ${buildinfo}`);
                continue;
            }
            const listed = field(bytes(buildinfo).toString('utf8'), 'Checksums-Sha256')
                .map((line) => line.split(/\s+/)).find(([, , file]) => file === deb);
            if (listed?.[0] !== sha256(bytes(deb))) problems.push(`${buildinfo} gives ${deb} another sum`);
        }
        for (const buildinfo of named(/\.buildinfo$/)) {
            if (!files().includes(buildinfo.replace(/\.buildinfo$/, '.deb'))) problems.push(`${buildinfo} has no .deb`);
        }
        return problems;
    },
    'Version.AgreesInEveryFileNameAndDownload': () => {
        const problems = [];
        const expect = (what, found) => {
            if (found !== version) problems.push(`${what} says ${found}, not ${version}`);
        };
        const scratch = mkdtempSync(path.join(tmpdir(), 'cubeswarm-release-check.'));
        try {
            const rest = files().filter((file) => ![
                `cubeswarm-${version}.tar.gz`, `cubeswarm-${version}.tar.gz.asc`, `cubeswarm_${version}.orig.tar.gz`,
                `cubeswarm-${version}-windows-x86_64.zip`, `cubeswarm-${version}-web.zip`, bomName,
                `cubeswarm-${version}-release-notes.txt`, 'SHA256SUMS', 'SHA256SUMS.asc'].includes(file) &&
                !new RegExp(`^cubeswarm_${version}-[^_]+(_[a-z0-9]+\\.(deb|buildinfo)|\\.dsc|\\.debian\\.tar\\.xz)$`).test(file));
            for (const file of rest) problems.push(`${file} is named for no version ${version} download`);
            for (const tarball of named(/\.tar\.gz$/)) {
                const entries = text('tar', ['-tzf', path.join(folder, tarball)]).split('\n').filter(Boolean);
                const tops = [...new Set(entries.map((entry) => entry.split('/')[0]))];
                expect(`${tarball}'s top folder`, tops.length === 1 ? tops[0].replace(/^cubeswarm-/, '') : tops.join(' '));
                const cmake = text('tar', ['-xzOf', path.join(folder, tarball), `${tops[0]}/CMakeLists.txt`]);
                expect(`${tarball}'s project()`, text(projectVersion, ['-'], { input: cmake }).trim());
            }
            for (const deb of named(/\.deb$/)) {
                const file = path.join(folder, deb);
                expect(`${deb}'s Version`, text('dpkg-deb', ['-f', file, 'Version']).trim().replace(/-[^-]*$/, ''));
                const unpacked = path.join(scratch, deb);
                run('dpkg-deb', ['-x', file, unpacked]);
                const metainfo = readdirSync(path.join(unpacked, 'usr/share/metainfo'));
                const xml = readFileSync(path.join(unpacked, 'usr/share/metainfo', metainfo[0]), 'utf8');
                expect(`${deb}'s AppStream release`, /<release version="([^"]+)"/.exec(xml)?.[1]);
            }
            for (const zip of named(/-windows-x86_64\.zip$/)) {
                const exe = path.join(scratch, 'cubeswarm.exe');
                writeFileSync(exe, run('unzip', ['-p', path.join(folder, zip), 'cubeswarm.exe']));
                const information = JSON.parse(
                    text('/usr/bin/python3', [path.join(here, '../../harness/exe_version.py'), exe]));
                for (const field of ['FileVersion', 'ProductVersion']) {
                    expect(`the .exe's ${field}`, information.strings[field]);
                    expect(`the .exe's fixed ${field}`, information.fixed[field].replace(/\.0$/, ''));
                }
            }
            for (const zip of named(/-web\.zip$/)) {
                const page = text('unzip', ['-p', path.join(folder, zip), `cubeswarm-${version}-web/index.html`]);
                expect(`${zip}'s page`, /<meta name="version" content="([^"]*)">/.exec(page)?.[1]);
            }
            const subject = bom().metadata.component;
            expect('the bill of materials\' subject', subject.name === 'cubeswarm' ? subject.version : subject.name);
            for (const entry of bom().components.filter((component) => component.type === 'file')) {
                expect(`the bill of materials' ${entry.name}`, entry.version);
            }
            for (const notes of named(/-release-notes\.txt$/)) {
                expect(notes, /^cubeswarm ([^\s,]+)/.exec(readFileSync(path.join(folder, notes), 'utf8'))?.[1]);
            }
        } finally {
            rmSync(scratch, { recursive: true, force: true });
        }
        return problems;
    },
};

// Each case a test of node's runner, which fails it with the problems it found.
for (const [name, check] of Object.entries(cases)) {
    test(name, async () => {
        const problems = await check();
        assert.ok(problems.length === 0, problems.join('\n'));
    });
}
