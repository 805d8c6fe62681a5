// The unit tests' helper: the page's modules as the build gathers them, next
// to the constants.js generated from the C++ headers (some are inside
// index.html in the site, the others are served beside it).
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const site = process.env.MIRQUON_SITE ||
    fileURLToPath(new URL('../../build/web/site', import.meta.url));
export const modules = process.env.MIRQUON_MODULES || path.join(site, '..', 'modules');

export const site_module = (name) => import(pathToFileURL(path.join(modules, name)).href);
